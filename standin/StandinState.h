#pragma once
// What one stand-in CorelDRAW shares with every object it has handed out.
// The objects keep it alive, so a reference released after the stand-in
// itself is gone is still counted and harmless.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "standin/StandinCorel.h"

namespace kandilor {

struct TStandinCorel::TState {
    explicit TState(TStandinModel AModel) : Model(std::move(AModel)) {}

    // Never changed once served: the objects point into it.
    const TStandinModel Model;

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

    // Per temporary document: its public state, the conversion it serves and
    // which of its page's shapes have been converted to curves.
    std::vector<TStandinTemporaryDocument> TemporaryDocuments;
    std::vector<const TStandinConversion*> TemporaryConversions;
    std::vector<std::vector<bool>> TemporaryConverted;
    // Objects handed out that belong to a temporary document: while there
    // are any, the documents' records stay where the objects find them.
    std::int64_t LiveTemporaryReferences = 0;

    std::vector<std::string> RefusedWrites;

    // Appends the call to the record and returns its index there.
    std::size_t Record(std::string_view Object, TStandinObjectClass Class, bool InTemporary,
                       std::string_view Member, TStandinCallKind Kind,
                       std::vector<TAutomationArg> Args);
    // The fault the first matching rule gives the recorded call, if any.
    const TStandinFault* FindFault(std::size_t CallIndex) const;
};

} // namespace kandilor
