// Times, on a mirror file of over 200 MB written for the run (best of several rounds):
//   ratio_find_coo, ratio_find_date: a COO and a date found on the last line,
//     against a plain sequential read of the whole file in blocks of the search's size,
//     with the processor's widest vectors, and again with 16-byte vectors (sse2_...);
//   ratio_open_last_page: opening the file and reading its last page, against the
//     same on a 2 MB file.
// mirror_bench [folder]: the files go to the folder (default: the current one) and
// are removed at the end.
#include <winui/MessageBoxSeam.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "MirrorFile.h"
#include "MirrorFileReader.h"
#include "TextScan.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int64_t kBigLines = 3700000;  // 214.6 MB
constexpr int64_t kSmallLines = 36000;  // 2.1 MB
constexpr int kRounds = 7;
constexpr int kOpenRounds = 201;

// Every line holds a date and a COO; only the last one holds 31/12/2099 and COO 999999.
std::string Line(int64_t number, int64_t last) {
    char text[64] = {};
    if (number == last)
        std::snprintf(text, sizeof(text), "%-32s31/12/2099   COO:999999 \r\n", "REDUCAO Z");
    else
        std::snprintf(text, sizeof(text), "ITEM %06d PRODUTO %04d        %02d/%02d/2023   COO:%06d \r\n",
                      static_cast<int>(number % 1000000), static_cast<int>(number % 7919),
                      static_cast<int>(number % 28 + 1), static_cast<int>(number % 12 + 1),
                      static_cast<int>(number / 20 % 999990));
    return text;
}

bool WriteMirror(const std::string& path, int64_t lines) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    std::string block;
    for (int64_t number = 0; number < lines; ++number) {
        block += Line(number, lines - 1);
        if (block.size() >= kMirrorSearchBlock || number == lines - 1) {
            std::fwrite(block.data(), 1, block.size(), file);
            block.clear();
        }
    }
    return std::fclose(file) == 0;
}

double Seconds(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The best of several rounds: what the work costs when nothing else on the machine gets in the way.
double Best(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

void PlainRead(const std::string& path) {
    std::vector<char> buffer(kMirrorSearchBlock);
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return;
    while (std::fread(buffer.data(), 1, buffer.size(), file) > 0) {
    }
    std::fclose(file);
}

struct Searches {
    double plain = 0, coo = 0, date = 0;
    bool found = false;
};

// Rounds of a plain read, a COO search and a date search, each finding the last line.
Searches TimeSearches(const std::string& path) {
    CMirrorFileReader reader;
    reader.Open(path.c_str());
    std::vector<double> plain, coo, date;
    int64_t cooFirst = -1, dateFirst = -1;
    for (int round = 0; round < kRounds; ++round) {
        plain.push_back(Seconds([&] { PlainRead(path); }));
        coo.push_back(Seconds([&] { reader.FindCoo(999999, cooFirst, nullptr); }));
        date.push_back(Seconds([&] { reader.FindDate("31/12/2099", dateFirst, nullptr); }));
    }
    reader.Close();
    const int64_t expected = kBigLines - 1 - 10;
    return Searches{Best(plain), Best(coo), Best(date), cooFirst == expected && dateFirst == expected};
}

double OpenLastPage(const std::string& path) {
    std::vector<double> times;
    CMirrorFileReader reader;
    for (int round = 0; round < kOpenRounds; ++round) {
        times.push_back(Seconds([&] {
            const int64_t records = reader.Open(path.c_str());
            reader.ReadPage(records - 20);
        }));
        reader.Close();
    }
    return Best(times);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    const std::string big = folder + "\\mirror_bench_big.txt";
    const std::string small = folder + "\\mirror_bench_small.txt";
    // A miss would mean a broken search: say so instead of waiting on a box.
    bool missed = false;
    winui::SetMessageBoxHandler([&](const winui::MessageBoxCall& call) {
        std::fprintf(stderr, "unexpected: %s\n", call.text.c_str());
        missed = true;
        return IDOK;
    });
    if (!WriteMirror(big, kBigLines) || !WriteMirror(small, kSmallLines)) {
        std::fprintf(stderr, "cannot write the mirror files in %s\n", folder.c_str());
        std::remove(big.c_str());
        std::remove(small.c_str());
        return 1;
    }
    PlainRead(big);  // into the system's cache, as for every round after it

    const Searches widest = TimeSearches(big);
    const bool sse2 = UseTextScan(TextScan::Sse2);
    const Searches narrow = sse2 ? TimeSearches(big) : Searches{};
    const double openBig = OpenLastPage(big);
    const double openSmall = OpenLastPage(small);
    std::remove(big.c_str());
    std::remove(small.c_str());

    if (missed || !widest.found || (sse2 && !narrow.found)) {
        std::fprintf(stderr, "the searches did not find the last line\n");
        return 1;
    }
    std::printf("file_bytes=%lld\n", static_cast<long long>(kBigLines * kMirrorLineBytes));
    std::printf("plain_read_ms=%.2f find_coo_ms=%.2f find_date_ms=%.2f\n", widest.plain * 1e3, widest.coo * 1e3,
                widest.date * 1e3);
    std::printf("open_last_page_us_big=%.1f open_last_page_us_small=%.1f\n", openBig * 1e6, openSmall * 1e6);
    std::printf("ratio_find_coo=%.2f\n", widest.coo / widest.plain);
    std::printf("ratio_find_date=%.2f\n", widest.date / widest.plain);
    // The same with 16-byte vectors only, as on processors without AVX2.
    if (sse2)
        std::printf("sse2_ratio_find_coo=%.2f sse2_ratio_find_date=%.2f\n", narrow.coo / narrow.plain,
                    narrow.date / narrow.plain);
    std::printf("ratio_open_last_page=%.2f\n", openBig / openSmall);
    return 0;
}
