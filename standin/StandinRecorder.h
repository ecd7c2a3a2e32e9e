#pragma once
// The watcher a TStandinCorel sets on its drawing server: it keeps the call
// record, decides which calls its fault rules fail, counts the references
// handed out and keeps every refused write. The server's objects keep it
// alive, so a reference released after the stand-in itself is gone is
// still counted and harmless.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "drawing/DrawingCallObserver.h"
#include "standin/StandinCorel.h"

namespace kandilor {

class TStandinCorel::TRecorder final : public IDrawingCallObserver {
public:
    std::optional<TAutomationValue> BeforeCall(const TDrawingCall& Call) override;
    void AfterCall(TDrawingCallEnd End) override;
    void ObjectMade(bool InTemporaryDocument) noexcept override;
    void ObjectReleased(bool InTemporaryDocument) noexcept override;

    struct TRule {
        std::function<bool(const TStandinCall&, std::size_t MemberOccurrence)> Matches;
        TStandinFault Fault;
    };
    std::vector<TRule> Rules;

    std::vector<TStandinCall> Calls;
    std::map<std::string, std::size_t, std::less<>> MemberCounts;
    // Every call counted, whether the record keeps it or not.
    std::size_t CallCount = 0;
    bool KeepCalls = true;
    std::int64_t LiveReferences = 0;
    std::vector<std::string> RefusedWrites;

private:
    // The fault the first matching rule gives the call under way, if any.
    const TStandinFault* FindFault() const;
};

} // namespace kandilor
