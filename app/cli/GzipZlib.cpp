// .svgz drawings: gzip streams inflated with zlib.

#include <stdexcept>

#include <zlib.h>

#include "app/cli/DrawingReader.h"

namespace kandilor {

std::string InflateGzip(const std::string& Compressed, std::size_t Limit) {
    auto fail = [](const char* Reason) -> std::string { throw std::runtime_error(Reason); };
    z_stream stream{};
    // 16 + MAX_WBITS: a gzip header, not a bare zlib stream.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return fail("sıkıştırılmış dosya açılamadı");
    struct TEnd {
        z_stream* Stream;
        ~TEnd() { inflateEnd(Stream); }
    } end{&stream};
    std::string out;
    char buffer[65536];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Compressed.data()));
    stream.avail_in = static_cast<uInt>(Compressed.size());
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END)
            return fail("sıkıştırılmış dosya bozuk");
        out.append(buffer, sizeof buffer - stream.avail_out);
        // A small file may unpack into gigabytes: the limit holds on the
        // unpacked size.
        if (out.size() > Limit)
            return fail("sıkıştırılmış dosyanın açılmış hali çok büyük (en fazla 64 MB)");
        if (result == Z_STREAM_END) {
            if (stream.avail_in == 0)
                return out;
            // Members joined one after another (cat a.gz b.gz) read as one
            // stream, as gzip itself reads them; anything else is damage.
            if (stream.avail_in < 2 || stream.next_in[0] != 0x1F || stream.next_in[1] != 0x8B)
                return fail("sıkıştırılmış dosyanın sonunda fazladan veri var");
            if (inflateReset(&stream) != Z_OK)
                return fail("sıkıştırılmış dosya bozuk");
            continue;
        }
        if (stream.avail_in == 0 && stream.avail_out != 0)
            return fail("sıkıştırılmış dosya eksik");
    }
}

} // namespace kandilor
