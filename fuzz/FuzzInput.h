#pragma once
// The fuzzer's bytes read as a stream of small decisions. Past the end every
// read answers zero, so any byte string, the empty one included, describes
// exactly one case and a shorter input is a simpler case.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace kandilor::fuzz {

class TFuzzInput {
public:
    explicit TFuzzInput(std::span<const std::uint8_t> Bytes) : FBytes(Bytes) {}

    bool Exhausted() const { return FAt >= FBytes.size(); }

    std::uint8_t Byte() { return Exhausted() ? 0 : FBytes[FAt++]; }

    // A choice among Count options, Count from 1 to 256.
    std::size_t Choice(std::size_t Count) { return Byte() % Count; }

    std::uint32_t Uint32() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        return value;
    }

    std::int32_t Int32() { return std::bit_cast<std::int32_t>(Uint32()); }

    // Any bit pattern: NaNs with payloads, infinities, subnormals.
    double RawDouble() {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits |= static_cast<std::uint64_t>(Byte()) << (8 * i);
        return std::bit_cast<double>(bits);
    }

private:
    std::span<const std::uint8_t> FBytes;
    std::size_t FAt = 0;
};

inline std::string_view AsText(std::span<const std::uint8_t> Bytes) {
    return {reinterpret_cast<const char*>(Bytes.data()), Bytes.size()};
}

} // namespace kandilor::fuzz
