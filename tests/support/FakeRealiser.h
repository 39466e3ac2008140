#pragma once
// A StyleRealiser for tests: it records every request in order, hands out distinct nonzero
// handles, remembers which request made each handle, and checks that every handle is destroyed
// exactly once, through the destroy of its own kind.
//
//     FakeRealiser realiser;
//     ... code under test ...
//     EXPECT_EQ(realiser.faults(), std::vector<std::string>{});
//     EXPECT_EQ(realiser.liveCount(), 0);

#include "model/StyleRealiser.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace quillet::testing {

class FakeRealiser final : public model::StyleRealiser {
public:
    enum class Kind { Pen, Brush, Font };

    // Every request in the order it was made, per kind.
    std::vector<model::PenRequest> penRequests;
    std::vector<model::BrushRequest> brushRequests;
    std::vector<model::FontRequest> fontRequests;

    // While set, creates are recorded but fail and return 0.
    bool failCreates = false;

    model::RealisedHandle createPen(const model::PenRequest& r) override {
        penRequests.push_back(r);
        return issue(Kind::Pen, penRequests.size() - 1);
    }
    model::RealisedHandle createBrush(const model::BrushRequest& r) override {
        brushRequests.push_back(r);
        return issue(Kind::Brush, brushRequests.size() - 1);
    }
    model::RealisedHandle createFont(const model::FontRequest& r) override {
        fontRequests.push_back(r);
        return issue(Kind::Font, fontRequests.size() - 1);
    }
    void destroyPen(model::RealisedHandle h) override { retire(Kind::Pen, h); }
    void destroyBrush(model::RealisedHandle h) override { retire(Kind::Brush, h); }
    void destroyFont(model::RealisedHandle h) override { retire(Kind::Font, h); }

    // Successful creates and destroys of a kind.
    int created(Kind kind) const { return m_created[index(kind)]; }
    int destroyed(Kind kind) const { return m_destroyed[index(kind)]; }
    // Handles made and not yet destroyed, of one kind or of all.
    int live(Kind kind) const { return created(kind) - destroyed(kind); }
    int liveCount() const { return live(Kind::Pen) + live(Kind::Brush) + live(Kind::Font); }

    bool isLive(model::RealisedHandle h) const {
        const auto it = m_handles.find(h);
        return it != m_handles.end() && !it->second.destroyed;
    }
    // The request a handle was made from; null for a handle this realiser never made or for one of
    // another kind.
    const model::PenRequest* penOf(model::RealisedHandle h) const {
        return requestOf(Kind::Pen, h, penRequests);
    }
    const model::BrushRequest* brushOf(model::RealisedHandle h) const {
        return requestOf(Kind::Brush, h, brushRequests);
    }
    const model::FontRequest* fontOf(model::RealisedHandle h) const {
        return requestOf(Kind::Font, h, fontRequests);
    }

    // Misuse seen so far: destroying 0, a handle never made, a handle twice, or through the destroy
    // of another kind. Empty when every destroy was sound.
    const std::vector<std::string>& faults() const { return m_faults; }

private:
    struct Record {
        Kind kind;
        std::size_t request;
        bool destroyed = false;
    };

    static std::size_t index(Kind kind) { return static_cast<std::size_t>(kind); }
    static const char* name(Kind kind) {
        switch (kind) {
        case Kind::Pen:
            return "pen";
        case Kind::Brush:
            return "brush";
        case Kind::Font:
            return "font";
        }
        return "?";
    }

    model::RealisedHandle issue(Kind kind, std::size_t request) {
        if (failCreates) {
            return 0;
        }
        // Handles start well away from small numbers so that one mistaken for an index shows.
        const model::RealisedHandle h = m_next++;
        m_handles.emplace(h, Record{kind, request});
        ++m_created[index(kind)];
        return h;
    }

    void retire(Kind kind, model::RealisedHandle h) {
        const std::string what = std::string("destroy") + name(kind) + "(" + std::to_string(h) + "): ";
        const auto it = m_handles.find(h);
        if (it == m_handles.end()) {
            m_faults.push_back(what + (h == 0 ? "null handle" : "never created"));
            return;
        }
        if (it->second.kind != kind) {
            m_faults.push_back(what + "handle is a " + name(it->second.kind));
            return;
        }
        if (it->second.destroyed) {
            m_faults.push_back(what + "destroyed twice");
            return;
        }
        it->second.destroyed = true;
        ++m_destroyed[index(kind)];
    }

    template <class Request>
    const Request* requestOf(Kind kind, model::RealisedHandle h, const std::vector<Request>& requests) const {
        const auto it = m_handles.find(h);
        if (it == m_handles.end() || it->second.kind != kind) {
            return nullptr;
        }
        return &requests[it->second.request];
    }

    model::RealisedHandle m_next = 1001;
    std::map<model::RealisedHandle, Record> m_handles;
    int m_created[3] = {0, 0, 0};
    int m_destroyed[3] = {0, 0, 0};
    std::vector<std::string> m_faults;
};

} // namespace quillet::testing
