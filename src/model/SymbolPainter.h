#pragma once
// Outlines and labels of the symbols are drawn by the editor; the model only
// decides when and in which order objects draw.

namespace vok {

class ICanvas;
class IFLOWOBJECT;

class ISymbolPainter {
public:
    virtual ~ISymbolPainter() = default;
    virtual void PaintSymbol(ICanvas& canvas, const IFLOWOBJECT& symbol, bool highlighted) = 0;
};

} // namespace vok
