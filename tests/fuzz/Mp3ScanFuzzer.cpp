// libFuzzer target for the MPEG frame scanner: any bytes either index into a sane frame table or
// fail, without a crash, a hang or unbounded memory. Large- and small-buffer scans must agree,
// and a tiny read-ahead buffer must serve exactly the bytes of the file. Built by
// scripts/build-fuzzers.sh; not part of the test suite.
#include "formats/CMP3Info.h"
#include "formats/ReadOnlyFile.h"
#include "formats/ScanBuffer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string& InputPath() {
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir && *dir ? dir : "/tmp") + "/cadenzo-fuzz-" + std::to_string(getpid()) + ".mp3";
    }();
    return path;
}

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

std::vector<int64_t> Table(const CMP3Info& info) {
    std::vector<int64_t> offsets;
    for (size_t i = 0; i < info.FrameTableSize(); ++i)
        offsets.push_back(info.FrameOffset(static_cast<int64_t>(i)));
    return offsets;
}

// Walks the file the way the scanner does (short reads, steps back, skips) through a tiny buffer;
// it must see exactly the file's bytes.
void CheckReader(const ReadOnlyFile& file, const uint8_t* data, size_t size) {
    ScanBuffer reader(file, 200 + (size ? data[0] : 0));
    for (size_t step = 0; step < 1024; ++step) {
        const uint8_t op = size ? data[step % size] : 0;
        if (op % 5 == 0)
            reader.Skip(op);
        else if (op % 5 == 1 && reader.Position() >= 3)
            reader.Skip(-3);
        const int64_t at = reader.Position();
        uint8_t bytes[4] = {};
        const size_t n = reader.Read(bytes, 4);
        const size_t expected = at >= static_cast<int64_t>(size) ? 0 : std::min<size_t>(4, size - static_cast<size_t>(at));
        Check(n == expected && std::equal(bytes, bytes + n, data + at), "the buffer serves other bytes");
        if (n < 4)
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = InputPath();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    // A small read-ahead buffer makes refills happen inside the inputs the fuzzer tries.
    CMP3Info tiny(300 + (size ? data[size - 1] : 0)), small;
    tiny.Probe(path);
    const bool okTiny = tiny.Scan(path, 0, true, nullptr);
    const bool okSmall = small.Scan(path, 0, false, nullptr);
    Check(okTiny == okSmall, "scans through different buffers disagree");
    const auto table = Table(tiny);
    Check(table == Table(small), "tables through different buffers differ");
    Check(table.size() == tiny.FrameCount(), "table size and frame count differ");
    for (size_t i = 0; i < table.size(); ++i) {
        Check(table[i] >= 0 && table[i] + 4 <= static_cast<int64_t>(size), "offset outside the file");
        Check(i == 0 || table[i] > table[i - 1], "offsets not increasing");
    }
    // Appending from the middle must not duplicate or lose what follows.
    if (!table.empty() && okTiny) {
        CMP3Info again(4096);
        again.Scan(path, 0, true, nullptr);
        again.Scan(path, again.LastFrameEnd(), false, nullptr);
        Check(Table(again).size() >= table.size(), "append scan lost frames");
    }
    ReadOnlyFile file(path);
    CheckReader(file, data, size);
    return 0;
}
