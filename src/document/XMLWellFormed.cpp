#include "document/XMLWellFormed.h"

#include <climits>
#include <cstdio>
#include <memory>

#include <expat.h>

#include "document/DocumentTexts.h"

namespace vok {

namespace {

struct ParserFree {
    void operator()(XML_Parser p) const { XML_ParserFree(p); }
};
using Parser = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserFree>;

struct State {
    XML_Parser parser = nullptr;
    bool entityRefused = false;
};

void Refuse(void* userData) {
    auto* state = static_cast<State*>(userData);
    state->entityRefused = true;
    XML_StopParser(state->parser, XML_FALSE);
}

void OnEntityDeclaration(void* userData, const XML_Char*, int, const XML_Char*, int,
                         const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
    Refuse(userData);
}

// Called for a reference the parser does not expand: one declared in an
// external part of the DTD that it does not read.
void OnSkippedEntity(void* userData, const XML_Char*, int) {
    Refuse(userData);
}

std::string Format(const char* format, unsigned long line, unsigned long column, const char* what) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, line, column, what);
    return buffer;
}

} // namespace

WellFormedness CheckWellFormed(std::string_view document) {
    WellFormedness result;
    // The reader never hands over more than its size limit; a length beyond
    // what expat takes in one call is refused rather than split.
    if (document.size() > static_cast<std::size_t>(INT_MAX)) {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, texts::kCauseTooLarge,
                      static_cast<std::size_t>(INT_MAX));
        result.cause = buffer;
        return result;
    }
    // The encoding comes from the document itself (UTF-8 without a
    // declaration), as for any conforming parser.
    Parser parser(XML_ParserCreate(nullptr));
    if (!parser) {
        result.cause = "out of memory";
        return result;
    }
    State state;
    state.parser = parser.get();
    XML_SetUserData(parser.get(), &state);
    XML_SetEntityDeclHandler(parser.get(), &OnEntityDeclaration);
    XML_SetSkippedEntityHandler(parser.get(), &OnSkippedEntity);
    // No external DTD and no parameter entity is ever read.
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

    const XML_Status status =
        XML_Parse(parser.get(), document.data(), static_cast<int>(document.size()), XML_TRUE);
    if (status == XML_STATUS_OK) {
        result.ok = 1;
        return result;
    }
    result.line = XML_GetCurrentLineNumber(parser.get());
    result.column = XML_GetCurrentColumnNumber(parser.get()) + 1;
    if (state.entityRefused) {
        result.cause = texts::kCauseEntityDeclaration;
    } else {
        const XML_LChar* what = XML_ErrorString(XML_GetErrorCode(parser.get()));
        result.cause =
            Format(texts::kCauseNotWellFormed, result.line, result.column, what ? what : "error");
    }
    return result;
}

} // namespace vok
