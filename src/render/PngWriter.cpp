#include "render/PngWriter.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <csetjmp>
#include <vector>

namespace vok::render {

namespace {

constexpr int kMaxPaletteColours = 256;

// zlib's fastest level: on these pictures, mostly runs of one colour and
// rows like the one above, it writes files twice the size of the default
// level's in a third of the time (bench/render, BM_SheetPicturePng).
constexpr int kCompressionLevel = 1;

// The sheet's rows repeat but for the grid's lines and the chart: its
// dotted vertical lines make every row like the one two above. Such a row
// has nothing new to look at or to pack.
bool SameRows(const QImage& image, int y, int above) {
    return y >= above && std::memcmp(image.constScanLine(y), image.constScanLine(y - above),
                                     static_cast<std::size_t>(image.width()) * sizeof(QRgb)) == 0;
}

// The distinct colours of an image in the order first met, looked up in a
// small open-addressed table. Most pixels repeat their left neighbour's
// colour; the lookups skip those.
class Palette {
public:
    // False when the image has more colours than a palette holds.
    bool Collect(const QImage& image) {
        const int width = image.width();
        const int height = image.height();
        for (int y = 0; y < height; ++y) {
            if (SameRows(image, y, 2) || SameRows(image, y, 1))
                continue;
            const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            QRgb last = ~row[0];
            for (int x = 0; x < width; ++x) {
                if (row[x] == last)
                    continue;
                last = row[x];
                if (IndexOf(last) < 0)
                    return false;
            }
        }
        return true;
    }

    int Size() const { return static_cast<int>(colours_.size()); }
    QRgb Colour(int i) const { return colours_[static_cast<std::size_t>(i)]; }

    // The colour's index, added when new; -1 when the palette is full. The
    // alpha byte is not looked at.
    int IndexOf(QRgb colour) {
        const QRgb c = colour | 0xFF000000u;
        std::size_t slot = (c * 2654435761u) >> 22; // 10 bits: the table's 1024 slots
        for (;;) {
            Entry& e = table_[slot];
            if (!e.used) {
                if (colours_.size() == kMaxPaletteColours)
                    return -1;
                e = Entry{c, static_cast<int>(colours_.size()), true};
                colours_.push_back(c);
                return e.index;
            }
            if (e.colour == c)
                return e.index;
            slot = (slot + 1) % table_.size();
        }
    }

private:
    struct Entry {
        QRgb colour = 0;
        int index = 0;
        bool used = false;
    };
    std::array<Entry, 1024> table_{};
    std::vector<QRgb> colours_;
};

int BitDepthFor(int colours) {
    if (colours <= 2)
        return 1;
    if (colours <= 4)
        return 2;
    if (colours <= 16)
        return 4;
    return 8;
}

// Row y of the image as the PNG stores it: palette indexes packed at the
// bit depth, first pixel in the highest bits, or red, green and blue bytes.
// rows[y % 2] holds row y - 2 packed, rows[(y + 1) % 2] row y - 1.
const std::vector<png_byte>& PackRow(const QImage& image, int y, Palette* palette, int depth,
                                     std::array<std::vector<png_byte>, 2>& rows) {
    std::vector<png_byte>& row = rows[static_cast<std::size_t>(y % 2)];
    if (SameRows(image, y, 2))
        return row;
    if (SameRows(image, y, 1)) {
        row = rows[static_cast<std::size_t>((y + 1) % 2)];
        return row;
    }
    const QRgb* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    const int width = image.width();
    if (!palette) {
        for (int x = 0; x < width; ++x) {
            png_byte* p = &row[static_cast<std::size_t>(3 * x)];
            p[0] = static_cast<png_byte>(qRed(pixels[x]));
            p[1] = static_cast<png_byte>(qGreen(pixels[x]));
            p[2] = static_cast<png_byte>(qBlue(pixels[x]));
        }
        return row;
    }
    QRgb last = ~pixels[0];
    int index = 0;
    if (depth == 8) {
        for (int x = 0; x < width; ++x) {
            if (pixels[x] != last) {
                last = pixels[x];
                index = palette->IndexOf(last);
            }
            row[static_cast<std::size_t>(x)] = static_cast<png_byte>(index);
        }
        return row;
    }
    // depth is 1, 2 or 4: 8, 4 or 2 pixels a byte.
    const int perByteShift = depth == 1 ? 3 : depth == 2 ? 2 : 1;
    const int perByteMask = (1 << perByteShift) - 1;
    std::fill(row.begin(), row.end(), png_byte{0});
    for (int x = 0; x < width; ++x) {
        if (pixels[x] != last) {
            last = pixels[x];
            index = palette->IndexOf(last);
        }
        const int shift = 8 - depth * ((x & perByteMask) + 1);
        row[static_cast<std::size_t>(x >> perByteShift)] |= static_cast<png_byte>(index << shift);
    }
    return row;
}

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

struct WriteStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    WriteStructs() {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (png)
            info = png_create_info_struct(png);
    }
    ~WriteStructs() { png_destroy_write_struct(&png, info ? &info : nullptr); }
    WriteStructs(const WriteStructs&) = delete;
    WriteStructs& operator=(const WriteStructs&) = delete;
};

// libpng says it failed by a long jump back here: everything with a
// destructor lives in the caller.
bool Write(WriteStructs& s, std::string& out, const QImage& image, Palette* palette,
           std::array<std::vector<png_byte>, 2>& rows) {
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    png_set_write_fn(s.png, &out, &AppendBytes, &NoFlush);
    png_set_compression_level(s.png, kCompressionLevel);
    // Each row as its difference from the row above: the sheet's rows
    // repeat, and a repeated row becomes zeros.
    png_set_filter(s.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    const auto width = static_cast<png_uint_32>(image.width());
    const auto height = static_cast<png_uint_32>(image.height());
    int depth = 8;
    if (palette) {
        depth = BitDepthFor(palette->Size());
        png_set_IHDR(s.png, s.info, width, height, depth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        std::array<png_color, kMaxPaletteColours> colours{};
        for (int i = 0; i < palette->Size(); ++i) {
            const QRgb c = palette->Colour(i);
            colours[static_cast<std::size_t>(i)] = {static_cast<png_byte>(qRed(c)), static_cast<png_byte>(qGreen(c)),
                                                    static_cast<png_byte>(qBlue(c))};
        }
        png_set_PLTE(s.png, s.info, colours.data(), palette->Size());
    } else {
        png_set_IHDR(s.png, s.info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    }
    png_write_info(s.png, s.info);
    const int rowCount = image.height();
    for (int y = 0; y < rowCount; ++y) {
        png_write_row(s.png, PackRow(image, y, palette, depth, rows).data());
    }
    png_write_end(s.png, s.info);
    return true;
}

} // namespace

std::string EncodePng(const QImage& source) {
    if (source.isNull())
        return {};
    const QImage image = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
                             ? source
                             : source.convertToFormat(QImage::Format_RGB32);
    Palette palette;
    const bool fewColours = palette.Collect(image);
    const std::size_t rowBytes = static_cast<std::size_t>(image.width()) * (fewColours ? 1 : 3);
    std::array<std::vector<png_byte>, 2> rows{std::vector<png_byte>(rowBytes), std::vector<png_byte>(rowBytes)};
    std::string out;
    out.reserve(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()) / 32);
    WriteStructs structs;
    if (!structs.png || !structs.info)
        return {};
    if (!Write(structs, out, image, fewColours ? &palette : nullptr, rows))
        return {};
    return out;
}

} // namespace vok::render
