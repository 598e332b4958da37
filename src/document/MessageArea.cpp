/*
 * Holds the log's lines and calls the one changed callback after each change; lines are taken only
 * between Bind and Unbind.
 */
#include "document/MessageArea.h"

#include "document/DocumentTexts.h"

namespace vok {

CMessageArea::~CMessageArea() {
    ready_ = 0;
}

void CMessageArea::Bind() {
    capacity_ = BOUND_CAPACITY;
    lines_.assign(1, texts::kLogStarted);
    ready_ = 1;
    NotifyChanged();
}

void CMessageArea::Unbind() {
    ready_ = 0;
}

void CMessageArea::AddLine(const std::string& text) {
    if (!ready_)
        return;
    // The oldest lines go first; the newest always stays.
    while (static_cast<int>(lines_.size()) > capacity_ && lines_.size() > 1)
        lines_.pop_front();
    lines_.push_back(text);
    NotifyChanged();
}

void CMessageArea::NotifyChanged() {
    if (changed_)
        changed_();
}

} // namespace vok
