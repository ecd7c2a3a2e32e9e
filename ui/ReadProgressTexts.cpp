/*
 * Builds the Turkish progress and waiting lines shown during a read, from plain counts and
 * milliseconds.
 */
#include "ui/ReadProgressTexts.h"

#include "automation/BusyCallRetry.h"
#include "estimate/NumberFormat.h"

namespace kandilor {

std::string ReadProgressText(std::int32_t Done, std::int32_t Total,
                             std::string_view DecimalSeparator) {
    return "Okunan nesne: " + FormatGroupedInteger(Done, DecimalSeparator) + " / " +
           FormatGroupedInteger(Total, DecimalSeparator);
}

std::string PeerBusyText(std::uint32_t WaitedMs) {
    // Both times are cut to whole seconds, not rounded: 5999 ms waited still reads 5.
    return "CorelDRAW meşgul: açık bir pencereyi kapatın ya da işin bitmesini bekleyin. " +
           FormatInteger(kBusyWaitLimitMs / 1000) + " saniyeye kadar bekleniyor (" +
           FormatInteger(WaitedMs / 1000) + " sn geçti).";
}

} // namespace kandilor
