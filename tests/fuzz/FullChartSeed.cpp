// Writes the full benchmark chart (100 symbols, 150 lines with bends) to the
// path given, as a seed for the fuzzer's corpus: inputs of a realistic size
// that reach every part of the reader.

#include <cstdio>

#include "document/ChartFile.h"
#include "engine/FullChart.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.xml\n", argv[0]);
        return 2;
    }
    vok::bench::FullChart full;
    const vok::FileResult written =
        vok::WriteChartFile(full.chart, argv[1], {"学校", "5", "2", "17", "名前", "題名", "説明"});
    if (!written) {
        std::fputs(written.notice.text.c_str(), stderr);
        return 1;
    }
    return 0;
}
