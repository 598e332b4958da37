#include "document/XMLParser.h"

#include <climits>
#include <cstdio>
#include <memory>

#include <expat.h>

#include "document/DocumentTexts.h"

namespace vok {

int XmlAttributes::Entries() const {
    if (entries_ < 0)
        entries_ =
            XML_GetSpecifiedAttributeCount(static_cast<XML_Parser>(const_cast<void*>(parser_)));
    return entries_;
}

namespace {

struct ParserFree {
    void operator()(XML_Parser p) const { XML_ParserFree(p); }
};
using Parser = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserFree>;

struct State {
    XML_Parser parser = nullptr;
    IXmlContent* content = nullptr;
    bool entityRefused = false;
    bool textHandled = false;
};

void OnText(void* userData, const XML_Char* text, int length);

// Text is handed over only while the content wants it; the rest costs the
// parser nothing more than checking it.
void FollowWantedText(State& state) {
    const bool wanted = state.content->WantsText();
    if (wanted != state.textHandled) {
        XML_SetCharacterDataHandler(state.parser, wanted ? &OnText : nullptr);
        state.textHandled = wanted;
    }
}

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

void OnStart(void* userData, const XML_Char* name, const XML_Char** attributes) {
    auto* state = static_cast<State*>(userData);
    state->content->StartElement(name, XmlAttributes(attributes, state->parser));
    FollowWantedText(*state);
}

void OnEnd(void* userData, const XML_Char*) {
    auto* state = static_cast<State*>(userData);
    state->content->EndElement();
    FollowWantedText(*state);
}

void OnText(void* userData, const XML_Char* text, int length) {
    static_cast<State*>(userData)->content->Text(
        std::string_view(text, static_cast<std::size_t>(length)));
}

std::string Format(const char* format, unsigned long line, unsigned long column, const char* what) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, line, column, what);
    return buffer;
}

} // namespace

WellFormedness ParseXml(std::string_view document, IXmlContent* content) {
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
    // declaration), as for any conforming parser; what the handlers get is
    // UTF-8 whatever the document's encoding.
    Parser parser(XML_ParserCreate(nullptr));
    if (!parser) {
        result.cause = "out of memory";
        return result;
    }
    State state;
    state.parser = parser.get();
    state.content = content;
    XML_SetUserData(parser.get(), &state);
    XML_SetEntityDeclHandler(parser.get(), &OnEntityDeclaration);
    XML_SetSkippedEntityHandler(parser.get(), &OnSkippedEntity);
    // No external DTD and no parameter entity is ever read.
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    if (content) {
        XML_SetElementHandler(parser.get(), &OnStart, &OnEnd);
        FollowWantedText(state);
    }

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
