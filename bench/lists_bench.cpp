// The site list's two hot paths: the navigation filter's lookup and the reading of a list file.
//   CheckSiteUrl on long lists against the same lookup on a list of 100 rows (a lookup should
//   not grow with the list), and against a plain scan of the same rows' domain cells, which any
//   linear lookup must at least pay; ReadGridFile against reading the same bytes without parsing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "lists/grid_file.h"
#include "lists/site_list.h"
#include "platform/atomic_file.h"
#include "ratio_report.h"

namespace {

using namespace orbeta;

constexpr int kRowCounts[] = {100, 1000, 100000, 1000000};
constexpr int kEditRows = 100000;

std::string HostOf(int row) { return "site" + std::to_string(row) + ".example"; }

// A list of `rows` rows, the title row included; each data row allows one host.
void FillSiteList(int rows) {
  SiteList = GridTable(SiteRecord::ColumnCount, rows);
  for (int row = 1; row < rows; ++row) {
    SiteList.SetCell(SiteRecord::Name, row, "Site " + std::to_string(row));
    SiteList.SetCell(SiteRecord::Offered, row, ">");
    SiteList.SetCell(SiteRecord::Domain, row, HostOf(row));
    SiteList.SetCell(SiteRecord::HomePage, row, "http://" + HostOf(row) + "/");
  }
}

// The listed host stands at the end; the unlisted one makes the scan run through.
std::string Address(int rows, bool listed) {
  return listed ? "http://" + HostOf(rows - 1) + "/page.htm" : "http://unlisted.example/page.htm";
}

void BM_CheckSiteUrl(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  FillSiteList(rows);
  const std::string address = Address(rows, state.range(1));
  // A loaded list is ready for lookups: what the first lookup after a load or an edit costs
  // belongs to the load.
  CheckSiteUrl(address);
  for (auto _ : state) benchmark::DoNotOptimize(CheckSiteUrl(address));
}

// An edit (the editor's, an added site) makes the next lookup rebuild what it looks in.
void BM_CheckSiteUrlAfterEdit(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  FillSiteList(rows);
  const std::string address = Address(rows, false);
  for (auto _ : state) {
    SiteList.SetCell(SiteRecord::Note, 1, SiteList.Cell(SiteRecord::Note, 1).empty() ? "edited" : "");
    benchmark::DoNotOptimize(CheckSiteUrl(address));
  }
}

void BM_PlainDomainScan(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  FillSiteList(rows);
  const std::string host = state.range(1) ? HostOf(rows - 1) : "unlisted.example";
  for (auto _ : state) {
    int found = 0;
    for (int row = 1; row < SiteList.RowCount() && !found; ++row)
      if (SiteList.Cell(SiteRecord::Domain, row) == host) found = row;
    benchmark::DoNotOptimize(found);
  }
}

constexpr int kFileRows = 100000;

const std::string& ListFile() {
  static const std::string path = [] {
    FillSiteList(kFileRows);
    std::string file = "/tmp/orbeta-bench-" + std::to_string(::getpid()) + ".edn";
    WriteGridFile(SiteList, file);
    std::atexit([] { std::remove(ListFile().c_str()); });
    return file;
  }();
  return path;
}

void BM_ReadGridFile(benchmark::State& state) {
  GridTable table(SiteRecord::ColumnCount, 1);
  for (auto _ : state) {
    table.ResizeRows(1);
    ReadGridFile(table, ListFile());
    benchmark::DoNotOptimize(table.RowCount());
  }
}

void BM_ReadBytes(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ReadWholeFile(ListFile()));
}

void RowArguments(benchmark::internal::Benchmark* bench) {
  for (int rows : kRowCounts)
    for (int listed : {1, 0}) bench->Args({rows, listed});
}

BENCHMARK(BM_CheckSiteUrl)->Apply(RowArguments);
BENCHMARK(BM_CheckSiteUrlAfterEdit)->Arg(kEditRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainDomainScan)->Apply(RowArguments);
BENCHMARK(BM_ReadGridFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBytes)->Unit(benchmark::kMillisecond);

std::string Args(int rows, int listed) { return "/" + std::to_string(rows) + "/" + std::to_string(listed); }

std::string Case(int rows, int listed) {
  return std::string(listed ? "listed host at the end, " : "unlisted host, ") + std::to_string(rows) + " rows";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<orbeta::bench::Ratio> ratios;
  for (int rows : kRowCounts)
    for (int listed : {1, 0})
      ratios.push_back({"BM_CheckSiteUrl" + Args(rows, listed), "BM_PlainDomainScan" + Args(rows, listed),
                        "CheckSiteUrl, " + Case(rows, listed) + ", vs plain domain scan"});
  for (int rows : kRowCounts)
    for (int listed : {1, 0})
      if (rows != kRowCounts[0])
        ratios.push_back({"BM_CheckSiteUrl" + Args(rows, listed), "BM_CheckSiteUrl" + Args(kRowCounts[0], listed),
                          "CheckSiteUrl, " + Case(rows, listed) + ", vs " + std::to_string(kRowCounts[0]) + " rows"});
  ratios.push_back({"BM_CheckSiteUrlAfterEdit/" + std::to_string(kEditRows), "BM_PlainDomainScan" + Args(kEditRows, 0),
                    "CheckSiteUrl after an edit, " + Case(kEditRows, 0) + ", vs plain domain scan"});
  ratios.push_back({"BM_ReadGridFile", "BM_ReadBytes",
                    "ReadGridFile, " + std::to_string(kFileRows) + " rows, vs reading the bytes"});
  return orbeta::bench::RunAndReportRatios(argc, argv, ratios);
}
