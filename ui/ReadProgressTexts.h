#pragma once
// What the window says under its settings while a read is under way: how
// far the read has come, and that CorelDRAW is busy and how long Kandilor
// waits for it. The selection line goes on saying that a read is under
// way; these fill the notes' place, which is empty until the read's
// results arrive.

#include <cstdint>
#include <string>
#include <string_view>

namespace kandilor {

// "Okunan nesne: 1.234 / 5.000"
std::string ReadProgressText(std::int32_t Done, std::int32_t Total,
                             std::string_view DecimalSeparator);

// "CorelDRAW meşgul: …; 30 saniyeye kadar bekleniyor (5 sn geçti)."
std::string PeerBusyText(std::uint32_t WaitedMs);

} // namespace kandilor
