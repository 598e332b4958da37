#pragma once
// Outlines and labels of the symbols; the model only decides when and in
// which order objects draw. Charts draw with SymbolDrawing unless another
// painter is installed.

namespace vok {

class ICanvas;
class IFLOWOBJECT;

class ISymbolPainter {
public:
    virtual ~ISymbolPainter() = default;
    virtual void PaintSymbol(ICanvas& canvas, const IFLOWOBJECT& symbol, bool highlighted) = 0;
};

// The painter every chart draws its symbols with by default (SymbolDrawing).
ISymbolPainter& DefaultSymbolPainter();

} // namespace vok
