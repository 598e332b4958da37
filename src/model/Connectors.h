#pragma once
// Connection points of a symbol: incoming on the top edge, "next" on the
// bottom edge and, on a sensor decision, "branch" on the right edge.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "model/FlowTypes.h"
#include "model/LinkList.h"

namespace vok {

class ICanvas;

class ICONNECTOR {
public:
    ICONNECTOR(int key, Rect relativeHit, Point relativeAnchor, int symbolLeft, int symbolTop);
    ICONNECTOR(const ICONNECTOR&) = default;
    ICONNECTOR& operator=(const ICONNECTOR&) = default;
    virtual ~ICONNECTOR() = default;

    void SetOrigin(int x, int y);
    virtual void Draw(ICanvas& canvas, bool lineMode) const = 0;
    virtual void Hit(int x, int y, HIT_RESULT& result) const = 0;
    void AddLink(ObjectId id);
    void RemoveLink(ObjectId id); // 0 clears every link
    bool IsAt(int x, int y) const { return anchor_.x == x && anchor_.y == y; }
    virtual ObjectId FirstLink() const { return 0; }

    int Key() const { return key_; }
    Point Anchor() const { return anchor_; }
    bool Busy() const { return busy_; }
    void SetBusy(bool busy) { busy_ = busy; }
    bool Joined() const { return joined_; }
    void SetJoined(bool joined) { joined_ = joined; }
    std::vector<ObjectId> Links() const { return links_.ToVector(); }
    void ClearLinks() { links_.clear(); }

protected:
    void DrawMark(ICanvas& canvas, const std::vector<Point>& corners) const;

    int key_;
    Rect relativeHit_;
    Point relativeAnchor_;
    Rect hitRect_;
    Point anchor_;
    bool busy_ = false;
    LinkList links_;
    bool joined_ = false;
};

class ConnectorIN final : public ICONNECTOR {
public:
    ConnectorIN(int symbolLeft, int symbolTop);
    void Draw(ICanvas& canvas, bool lineMode) const override;
    void Hit(int x, int y, HIT_RESULT& result) const override;
};

class ConnectorNext final : public ICONNECTOR {
public:
    ConnectorNext(int symbolLeft, int symbolTop);
    void Draw(ICanvas& canvas, bool lineMode) const override;
    void Hit(int x, int y, HIT_RESULT& result) const override;
    ObjectId FirstLink() const override { return links_.empty() ? 0 : links_.front(); }
};

class ConnectorBranch final : public ICONNECTOR {
public:
    ConnectorBranch(int symbolLeft, int symbolTop);
    void Draw(ICanvas& canvas, bool lineMode) const override;
    void Hit(int x, int y, HIT_RESULT& result) const override;
    ObjectId FirstLink() const override { return links_.empty() ? 0 : links_.front(); }
};

// The connectors of one symbol, iterated in ascending key order. They live
// inside the set itself: a chart holds hundreds of them and builds them
// whenever a file is opened or a paste is made.
class CONNECTORS {
public:
    CONNECTORS() = default;
    CONNECTORS(const CONNECTORS&) = default;
    CONNECTORS& operator=(const CONNECTORS&) = default;
    virtual ~CONNECTORS() = default;

    void Add(int key, int symbolLeft, int symbolTop);
    virtual void SetJoined(int key, bool joined);
    virtual ObjectId FirstLink(int key) const;

    void SetOriginAll(int x, int y);
    void HitAll(int x, int y, HIT_RESULT& result) const;
    int BeginLine(int key);
    int EndLine(int key);
    void AddLink(int key, ObjectId id);
    void RemoveLink(int key, ObjectId id);
    int AnyAt(int x, int y) const;
    void DrawAll(ICanvas& canvas, bool lineMode) const;

    ICONNECTOR* Find(int key);
    const ICONNECTOR* Find(int key) const;
    bool Empty() const { return count_ == 0; }
    std::size_t Size() const { return count_; }

    // Iteration in key order, as (key, connector) pairs. The keys present
    // are read once, as bits, so that stepping is plain arithmetic on them.
    class Iterator {
    public:
        Iterator(const CONNECTORS* set, int key) : set_(set), present_(set->KeyBits()), key_(key) {
            Skip();
        }
        std::pair<int, ICONNECTOR*> operator*() const {
            return {key_, const_cast<ICONNECTOR*>(set_->Find(key_))};
        }
        Iterator& operator++() {
            ++key_;
            Skip();
            return *this;
        }
        bool operator!=(const Iterator& o) const { return key_ != o.key_; }

    private:
        void Skip() {
            while (key_ < KEY_COUNT && !(present_ & (1u << key_)))
                ++key_;
        }
        const CONNECTORS* set_;
        unsigned present_;
        int key_;
    };
    struct Range {
        const CONNECTORS* set;
        Iterator begin() const { return {set, 0}; }
        Iterator end() const { return {set, KEY_COUNT}; }
    };
    Range All() const { return {this}; }

private:
    static constexpr int KEY_COUNT = 3; // in, next, branch
    // Bit k set when the connector of key k is present.
    unsigned KeyBits() const {
        return (in_ ? 1u : 0u) | (next_ ? 2u : 0u) | (branch_ ? 4u : 0u);
    }

    std::optional<ConnectorIN> in_;
    std::optional<ConnectorNext> next_;
    std::optional<ConnectorBranch> branch_;
    std::size_t count_ = 0;
};

} // namespace vok
