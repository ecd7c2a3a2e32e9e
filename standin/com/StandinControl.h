#pragma once
// The in-process server's control object ("Kandilor.StandinControl"): what
// a test needs to steer the stand-in behind CorelDRAW.Application and to see
// what it went through, over plain IDispatch.
//
//   Load(path)                      serve the model file from now on, fresh records
//   FailCall(ordinal, message, code) the stand-in call with that ordinal fails
//                                   (TStandinFault::Automation)
//   AnswerText(member, text)        every call of member answers the string
//   SetCurveInfoForm(form)          TCurveInfoForm for every GetCurveInfo
//   ClearRecords()                  forget calls and invokes, keep faults
//   CallLog, InvokeLog, TemporaryDocuments, RefusedWrites   (get) lines joined by "\n"
//   LiveReferences, LiveObjects     (get) stand-in references / COM objects alive
//   LiveRecordInfos                 (get) curve-info record types alive (arrays not destroyed)

#include <windows.h>

#include <oaidl.h>
#include <wrl/client.h>

#include <functional>
#include <memory>

#include "standin/com/StandinComServer.h"

namespace kandilor {

// Current gives the server to steer, Replace installs a new one (Load).
struct TStandinControlHooks {
    std::function<std::shared_ptr<TStandinComServer>()> Current;
    std::function<void(std::shared_ptr<TStandinComServer>)> Replace;
};

Microsoft::WRL::ComPtr<IDispatch> MakeStandinControl(TStandinControlHooks Hooks);

} // namespace kandilor
