/*
 * Keeps undo and redo stacks over a GridTable. Each editing method applies its change and records
 * a step holding what reverses it. While Action scopes are nested, steps collect in an open list,
 * and the outermost End pushes them as one entry onto the undo stack. Undo replays an entry's
 * steps last-first through Backward; Redo replays them in order through Forward. The table
 * revision saved after each of the history's own changes reveals edits made elsewhere, and those
 * clear both stacks.
 */
#include "lists/edit_history.h"

#include <utility>

namespace orbeta {

EditHistory::EditHistory(GridTable& table, std::size_t depth)
    : table_(table), depth_(depth == 0 ? 1 : depth), revision_(table.Revision()) {}

EditHistory::Action::Action(EditHistory& history) : history_(history) { history_.Begin(); }

EditHistory::Action::~Action() { history_.End(); }

void EditHistory::Begin() {
  // Only the outermost Begin compares revisions; a nested one would see the outer action's own
  // unsaved changes and wrongly clear the history.
  if (openDepth_++ == 0) DropIfChangedElsewhere();
}

void EditHistory::End() {
  if (--openDepth_ > 0) return;
  // Saving the revision at every outermost End makes all table changes of the action count as the
  // history's own.
  revision_ = table_.Revision();
  if (open_.empty()) return;
  undo_.push_back(std::move(open_));
  open_.clear();
  // With depth 100, the 101st action pushes out the oldest one. A new action also makes every redo
  // entry meaningless.
  if (undo_.size() > depth_) undo_.erase(undo_.begin());
  redo_.clear();
}

void EditHistory::DropIfChangedElsewhere() {
  if (table_.Revision() == revision_) return;
  Clear();
}

// Records a change that has been applied; outside an action it is one.
void EditHistory::Record(Step step) {
  // Outside any action, this guard opens and closes around the step, so the step becomes a
  // one-step action.
  const Action action(*this);
  open_.push_back(std::move(step));
}

void EditHistory::SetCell(int col, int row, std::string_view text) {
  const Action action(*this);
  // The old text is copied before SetCell overwrites the cell.
  std::string before(table_.Cell(col, row));
  // Writing the same text records nothing, so an action of such writes leaves no trace.
  if (before == text) return;
  std::string after(text);
  table_.SetCell(col, row, after);
  Record(CellStep{col, row, std::move(before), std::move(after)});
}

void EditHistory::SetPicture(int col, int row, std::optional<GridPicture> picture) {
  const Action action(*this);
  const std::optional<GridPicture> before = table_.Picture(col, row);
  if (before == picture) return;
  if (picture) {
    table_.SetPicture(col, row, *picture);
  } else {
    table_.ClearPicture(col, row);
  }
  Record(PictureStep{col, row, before, picture});
}

void EditHistory::InsertRow(int row) {
  const Action action(*this);
  table_.InsertRow(row);
  Record(InsertStep{row});
}

void EditHistory::DeleteRow(int row) {
  const Action action(*this);
  // The row's texts and pictures are taken before deletion so that Backward can rebuild it.
  RowContents contents = ContentsOf(row);
  table_.DeleteRow(row);
  Record(DeleteStep{row, std::move(contents)});
}

void EditHistory::PermuteRows(int first, const std::vector<int>& order) {
  const Action action(*this);
  bool moves = false;
  // Stops at the first entry that differs from its own index; an order like {0,1,2} changes
  // nothing.
  for (std::size_t i = 0; i < order.size() && !moves; ++i) moves = order[i] != static_cast<int>(i);
  if (!moves) return;
  table_.PermuteRows(first, order);
  Record(PermuteStep{first, order});
}

void EditHistory::CellWasSet(int col, int row, std::string before) {
  // The edit itself moved the revision on: it counts as the history's own change.
  revision_ = table_.Revision();
  std::string after(table_.Cell(col, row));
  if (before == after) return;
  Record(CellStep{col, row, std::move(before), std::move(after)});
}

// Reports false after an outside change without clearing anything; the clearing happens in Undo,
// Redo or the next Begin.
bool EditHistory::CanUndo() const { return !undo_.empty() && table_.Revision() == revision_; }

bool EditHistory::CanRedo() const { return !redo_.empty() && table_.Revision() == revision_; }

bool EditHistory::Undo() {
  DropIfChangedElsewhere();
  // Refused inside an open action, where it would mix with steps still being recorded.
  if (openDepth_ > 0 || undo_.empty()) return false;
  Steps steps = std::move(undo_.back());
  undo_.pop_back();
  // Last-first order matters: an insert at row 3 followed by a cell set in row 3 must restore the
  // cell before deleting the row.
  for (auto step = steps.rbegin(); step != steps.rend(); ++step) Backward(*step);
  redo_.push_back(std::move(steps));
  // The revision moved by the replay is saved so that the next call does not take it for an
  // outside change.
  revision_ = table_.Revision();
  return true;
}

bool EditHistory::Redo() {
  DropIfChangedElsewhere();
  if (openDepth_ > 0 || redo_.empty()) return false;
  Steps steps = std::move(redo_.back());
  redo_.pop_back();
  for (const Step& step : steps) Forward(step);
  undo_.push_back(std::move(steps));
  revision_ = table_.Revision();
  return true;
}

void EditHistory::Clear() {
  undo_.clear();
  redo_.clear();
  open_.clear();
  revision_ = table_.Revision();
}

void EditHistory::Adopt() { revision_ = table_.Revision(); }

EditHistory::RowContents EditHistory::ContentsOf(int row) const {
  RowContents contents;
  for (int col = 0; col < table_.ColCount(); ++col) {
    contents.texts.emplace_back(table_.Cell(col, row));
    contents.pictures.push_back(table_.Picture(col, row));
  }
  return contents;
}

void EditHistory::PutContents(int row, const RowContents& contents) {
  // Restores only the columns that both the saved row and the current table have. A cell without a
  // saved picture keeps whatever the inserted row has.
  for (std::size_t col = 0; col < contents.texts.size() && static_cast<int>(col) < table_.ColCount(); ++col) {
    table_.SetCell(static_cast<int>(col), row, contents.texts[col]);
    if (const auto& picture = contents.pictures[col]) table_.SetPicture(static_cast<int>(col), row, *picture);
  }
}

namespace {

std::vector<int> Inverse(const std::vector<int>& order) {
  std::vector<int> inverse(order.size());
  // Maps each order[i] back to i: {2,0,1} gives {1,2,0}.
  for (std::size_t i = 0; i < order.size(); ++i) inverse[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
  return inverse;
}

// Lets std::visit take one lambda for each step type.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

void EditHistory::Forward(const Step& step) {
  std::visit(Overloaded{
                 [&](const CellStep& s) { table_.SetCell(s.col, s.row, s.after); },
                 [&](const PictureStep& s) {
                   if (s.after) {
                     table_.SetPicture(s.col, s.row, *s.after);
                   } else {
                     table_.ClearPicture(s.col, s.row);
                   }
                 },
                 [&](const InsertStep& s) { table_.InsertRow(s.row); },
                 [&](const DeleteStep& s) { table_.DeleteRow(s.row); },
                 [&](const PermuteStep& s) { table_.PermuteRows(s.first, s.order); },
             },
             step);
}

void EditHistory::Backward(const Step& step) {
  std::visit(Overloaded{
                 [&](const CellStep& s) { table_.SetCell(s.col, s.row, s.before); },
                 [&](const PictureStep& s) {
                   if (s.before) {
                     table_.SetPicture(s.col, s.row, *s.before);
                   } else {
                     table_.ClearPicture(s.col, s.row);
                   }
                 },
                 [&](const InsertStep& s) { table_.DeleteRow(s.row); },
                 [&](const DeleteStep& s) {
                   // Re-inserts a row at the old index, then refills it from the saved contents.
                   table_.InsertRow(s.row);
                   PutContents(s.row, s.contents);
                 },
                 [&](const PermuteStep& s) { table_.PermuteRows(s.first, Inverse(s.order)); },
             },
             step);
}

}  // namespace orbeta
