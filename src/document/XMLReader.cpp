/*
 * Reads a chart file into a member buffer, capped at kMaxChartFileSize, and turns any read problem
 * into a refused result that carries the syntax-error notice and a cause. The bytes are then
 * parsed in one pass by ParseXml, which hands elements and text to the caller's content handler.
 * The buffer is emptied once Read returns. XPathNumber stands apart: it converts attribute text to
 * a number the way XPath's number() does.
 */
#include "document/XMLReader.h"

#include <charconv>
#include <cstdio>
#include <limits>

#include "document/AtomicFile.h"
#include "document/DocumentTexts.h"
#include "document/RegularFile.h"

namespace vok {

namespace {

bool IsXmlBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Every refusal here shares one notice and the error icon; only the cause text differs.
FileResult SyntaxError(std::string cause) {
    return FileResult::Refused(Notice{texts::kSyntaxError, MessageIcon::Error}, std::move(cause));
}

std::string CauseOf(const RegularFileRead& read) {
    switch (read.problem) {
    case RegularFileRead::NOT_FOUND:
        return texts::kCauseNotFound;
    case RegularFileRead::PERMISSION_DENIED:
        return texts::kCausePermissionDenied;
    case RegularFileRead::NOT_REGULAR_FILE:
        return texts::kCauseNotRegularFile;
    case RegularFileRead::TOO_LARGE: {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, texts::kCauseTooLarge, kMaxChartFileSize);
        return buffer;
    }
    default:
        return DescribeError(read.error);
    }
}

} // namespace

// Trims XML blanks, checks the shape by hand, then converts. For example, " -.5 " becomes "-.5";
// the sign is split off, ".5" becomes "0.5", and the result is -0.5. Likewise "5." becomes "5.0".
double XPathNumber(std::string_view text) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && IsXmlBlank(text[b]))
        ++b;
    while (e > b && IsXmlBlank(text[e - 1]))
        --e;
    const std::string_view s = text.substr(b, e - b);
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-')
        ++i;
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++digits;
    }
    // Rejects "", "-" and "." because they have no digits, and rejects "+1", "1e5" or any trailing
    // text because the scan stops short of the end.
    if (digits == 0 || i != s.size())
        return nan;
    // from_chars takes neither "-.5" nor "5." everywhere alike; hand it the
    // digits alone and apply the sign afterwards.
    const bool negative = s.front() == '-';
    std::string_view body = negative ? s.substr(1) : s;
    std::string normalised;
    if (body.front() == '.' || body.back() == '.') {
        normalised.reserve(body.size() + 2);
        if (body.front() == '.')
            normalised += '0';
        normalised += body;
        if (normalised.back() == '.')
            normalised += '0';
        body = normalised;
    }
    double value = 0.0;
    const auto result =
        std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::fixed);
    // A digit string beyond double's range gives infinity, such as "1" followed by 400 zeros; one
    // too small gives 0, such as "0.000…1".
    if (result.ec == std::errc::result_out_of_range) {
        // Too large when the integer part has a nonzero digit, else too small.
        const std::string_view whole = body.substr(0, body.find('.'));
        value = whole.find_first_not_of('0') != std::string_view::npos
                    ? std::numeric_limits<double>::infinity()
                    : 0.0;
    } else if (result.ec != std::errc() || result.ptr != body.data() + body.size()) {
        return nan;
    }
    return negative ? -value : value;
}

FileResult CXMLReader::Read(const std::string& path, IXmlContent& content) {
    const RegularFileRead read = ReadRegularFile(path, kMaxChartFileSize, file_);
    if (read.problem != RegularFileRead::NONE) {
        // Emptied on both paths so the file's bytes are not kept after the call.
        file_.clear();
        return SyntaxError(CauseOf(read));
    }
    FileResult result = ReadBuffer(file_, content);
    file_.clear();
    return result;
}

FileResult CXMLReader::ReadBuffer(std::string_view data, IXmlContent& content) {
    // Uses the same limit as Read, and the same cause text.
    if (data.size() > kMaxChartFileSize)
        return SyntaxError(CauseOf(RegularFileRead{RegularFileRead::TOO_LARGE, 0}));
    const WellFormedness parsed = ParseXml(data, &content);
    if (!parsed.ok)
        return SyntaxError(parsed.cause);
    return FileResult::Done();
}

} // namespace vok
