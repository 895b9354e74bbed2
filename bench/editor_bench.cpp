// The site list editor's actions without its window, on 50,000 rows against the same action on
// 300 rows: each ratio says how much more an action costs on the long list (the goal is 3 at
// most). The actions go through the editor's core and its undo history, as the window's
// commands do; the grid's refill after an action is not part of this measure.
#include <benchmark/benchmark.h>

#include <string>

#include "lists/edit_history.h"
#include "lists/grid_file.h"
#include "lists/site_editor_core.h"
#include "lists/site_list.h"
#include "ratio_report.h"

namespace {

using namespace orbeta;
using S = SiteRecord;

constexpr int kShortList = 300;
constexpr int kLongList = 50000;

// A list of `rows` data rows with names out of order, so that sorts have work to do.
void FillSiteList(int rows) {
  SiteList = NewSiteListTable();
  SiteList.ResizeRows(rows + 1);
  for (int row = 1; row <= rows; ++row) {
    const std::string number = std::to_string((row * 7919) % rows);
    SiteList.SetCell(S::Name, row, "Site " + number);
    SiteList.SetCell(S::Offered, row, ">");
    SiteList.SetCell(S::Domain, row, "site" + number + ".example");
    SiteList.SetCell(S::HomePage, row, "http://site" + number + ".example/");
    SiteList.SetCell(S::Codes, row, "TWN");
  }
}

int Rows(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void BM_CellEdit(benchmark::State& state) {
  FillSiteList(Rows(state));
  EditHistory history(SiteList);
  int turn = 0;
  for (auto _ : state) history.SetCell(S::Note, Rows(state) / 2, std::to_string(++turn));
}

void BM_InsertAndDeleteRow(benchmark::State& state) {
  FillSiteList(Rows(state));
  EditHistory history(SiteList);
  for (auto _ : state) {
    const int row = InsertEditorRow(history, Rows(state) / 2);
    DeleteEditorRows(history, row, row);
  }
}

void BM_PasteLine(benchmark::State& state) {
  FillSiteList(Rows(state));
  EditHistory history(SiteList);
  for (auto _ : state) PasteEditorCells(history, S::Name, Rows(state) / 2, "Park\t>\t\tpark.example\thttp://park/");
}

void BM_UndoRedo(benchmark::State& state) {
  FillSiteList(Rows(state));
  EditHistory history(SiteList);
  history.SetCell(S::Note, 1, "note");
  for (auto _ : state) {
    history.Undo();
    history.Redo();
  }
}

void BM_Sort(benchmark::State& state) {
  FillSiteList(Rows(state));
  EditHistory history(SiteList);
  EditorSort sort;
  for (auto _ : state) sort.TitleClicked(history, S::Domain);
}

void BM_FormatForSave(benchmark::State& state) {
  FillSiteList(Rows(state));
  for (auto _ : state) benchmark::DoNotOptimize(FormatGridFile(SiteList));
}

void BM_SessionStart(benchmark::State& state) {
  FillSiteList(Rows(state));
  for (auto _ : state) {
    EditorSession session;
    benchmark::DoNotOptimize(&session);
  }
}

void Lists(benchmark::internal::Benchmark* bench) { bench->Arg(kShortList)->Arg(kLongList); }

BENCHMARK(BM_CellEdit)->Apply(Lists);
BENCHMARK(BM_InsertAndDeleteRow)->Apply(Lists);
BENCHMARK(BM_PasteLine)->Apply(Lists);
BENCHMARK(BM_UndoRedo)->Apply(Lists);
BENCHMARK(BM_Sort)->Apply(Lists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatForSave)->Apply(Lists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SessionStart)->Apply(Lists)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<orbeta::bench::Ratio> ratios;
  const std::string longArg = "/" + std::to_string(kLongList);
  const std::string shortArg = "/" + std::to_string(kShortList);
  for (const char* name : {"BM_CellEdit", "BM_InsertAndDeleteRow", "BM_PasteLine", "BM_UndoRedo", "BM_Sort",
                           "BM_FormatForSave", "BM_SessionStart"})
    ratios.push_back(
        {std::string(name) + longArg, std::string(name) + shortArg,
         std::string(name + 3) + ", " + std::to_string(kLongList) + " rows vs " + std::to_string(kShortList)});
  return orbeta::bench::RunAndReportRatios(argc, argv, ratios);
}
