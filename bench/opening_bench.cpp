// The start-up dialog's opening of a company whose product file is full (32767 records), in a folder that
// also holds its recipe files and forty other companies: the lock, the look for an interrupted command and
// for two spellings of a file, and the main window's opening of the product file and its index. The median
// of the openings is given as a counter, in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "files/command_recovery.h"
#include "files/company_lock.h"
#include "files/files.h"
#include "records/product_file.h"
#include "support/company.h"

namespace {

using kv::testing::Company;
using kv::testing::TempFolder;

void BM_OpeningAFullCompany(benchmark::State& state) {
  TempFolder folder;
  {
    Company c;
    for (int i = 0; i < kv::kMaxRecords16; ++i) c.append(kv::testing::makeProduct(kv::testing::numbered("K", i)));
  }
  for (const char* ext : {"REC", "LTD", "DVZ"}) folder.write(std::string("KLVR952.") + ext, std::vector<std::uint8_t>(4096, 1));
  for (int i = 0; i < 40; ++i) Company(kv::testing::numbered("FIRMA", i)).add("A");
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    kv::holdSession("KLVR952", kv::CompanyLock::forRecovery("KLVR952"));
    benchmark::DoNotOptimize(kv::recoverInterruptedCommand("KLVR952"));
    kv::ProductFile products;
    products.open("KLVR952");
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    products.close();
    kv::leaveSession();
  }
  std::nth_element(times.begin(), times.begin() + static_cast<long>(times.size() / 2), times.end());
  state.counters["median_ms"] = times[times.size() / 2];
}
BENCHMARK(BM_OpeningAFullCompany)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
