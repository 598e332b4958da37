#pragma once
// One conforming XML 1.0 parse (expat) of a document in memory, handing its
// elements and text to a content handler in document order. Only a document
// that the parser accepts as well-formed gets through; a content handler
// that was given part of a refused document must discard what it gathered.
//
// Entities are never expanded beyond the five predefined ones and character
// references: a document that declares an entity, or refers to one the
// parser would have to fetch or skip, is refused. That leaves no external
// file to read and no entity to multiply.

#include <cstddef>
#include <string>
#include <string_view>

namespace vok {

// The attributes written in a start tag, in the order written. Defaults that
// a document type declares are not among them.
class XmlAttributes {
public:
    // pairs: name, value, name, value ..., ending in null; parser: the parse
    // they come from, which says how many of them the tag holds.
    XmlAttributes(const char* const* pairs, const void* parser) : pairs_(pairs), parser_(parser) {}
    // The attribute's value, or null when the tag has no such attribute. The
    // name is a literal, compared in line.
    template <std::size_t N> const char* Find(const char (&name)[N]) const {
        const int entries = Entries();
        for (int i = 0; i + 1 < entries; i += 2)
            if (IsName(pairs_[i], name))
                return pairs_[i + 1];
        return nullptr;
    }
    // The attributes one by one, in the order written.
    int Size() const { return Entries() / 2; }
    const char* NameAt(int i) const { return pairs_[2 * i]; }
    const char* ValueAt(int i) const { return pairs_[2 * i + 1]; }

    // Whether the NUL-terminated text equals the literal; stops at the first
    // difference, so it never reads past the end of a shorter text.
    template <std::size_t N> static bool IsName(const char* text, const char (&literal)[N]) {
        for (std::size_t i = 0; i < N; ++i)
            if (text[i] != literal[i])
                return false;
        return true;
    }

private:
    // Names and values written in the tag; asked only when needed.
    int Entries() const;

    const char* const* pairs_;
    const void* parser_;
    mutable int entries_ = -1;
};

class IXmlContent {
public:
    virtual ~IXmlContent() = default;
    virtual void StartElement(const char* name, const XmlAttributes& attributes) = 0;
    virtual void EndElement() = 0;
    // Character data, in UTF-8 with line ends as XML reads them; one text
    // may come in several pieces. CDATA sections count as text.
    virtual void Text(std::string_view text) = 0;

    // Whether Text is wanted at the moment: a content that reads the text of
    // a few elements only says so from its element handlers, and the parser
    // then does not hand over the rest at all.
    bool WantsText() const { return wantsText_; }

protected:
    void WantText(bool wanted) { wantsText_ = wanted; }

private:
    bool wantsText_ = true;
};

struct WellFormedness {
    int ok = 0;
    unsigned long line = 0;   // where the first fault lies, from 1
    unsigned long column = 0; // from 1
    std::string cause;        // in plain words, for vok-cli
};

// Parses the document, handing it to content when there is one.
WellFormedness ParseXml(std::string_view document, IXmlContent* content);

// The parse alone.
inline WellFormedness CheckWellFormed(std::string_view document) {
    return ParseXml(document, nullptr);
}

} // namespace vok
