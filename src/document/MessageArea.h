#pragma once
// The message log: a running list of short messages for the pupil. The lines
// are kept here; the message area widget shows them.

#include <deque>
#include <functional>
#include <string>

#include "model/MessageLog.h"

namespace vok {

class CMessageArea : public IMessageLog {
public:
    static constexpr int UNBOUND_CAPACITY = 128;
    static constexpr int BOUND_CAPACITY = 99;

    CMessageArea() = default;
    ~CMessageArea() override;

    // Called once the window exists: the log starts with "起動しました" and
    // accepts lines from then on.
    void Bind();
    // Lines are dropped again until the next Bind.
    void Unbind();
    bool Ready() const { return ready_ != 0; }
    // Lines kept before a new one is added.
    int Capacity() const { return capacity_; }

    // Appends a line, dropping the oldest ones first so that at most
    // capacity + 1 lines remain. Dropped while not bound.
    void AddLine(const std::string& text) override;

    const std::deque<std::string>& Lines() const { return lines_; }

    // Told after every change, so that a widget can show the lines again.
    void SetChangedCallback(std::function<void()> callback) { changed_ = std::move(callback); }

private:
    void NotifyChanged();

    int ready_ = 0;
    int capacity_ = UNBOUND_CAPACITY;
    std::deque<std::string> lines_;
    std::function<void()> changed_;
};

} // namespace vok
