// Undo and redo for an edited table. Every change an editor makes goes through the history,
// which applies it and keeps what it takes to take it back: an action (one command: a paste,
// a sort, a cell typed) is the changes made between its start and its end, undone as one.
//
// The history keeps row numbers, so it holds only while nothing else moves the table's rows:
// a change made to the table behind its back (the table's revision differs from the one the
// history left) drops the history rather than undoing into the wrong rows. Adopt accepts such
// a change that left every row in its place.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "lists/grid_table.h"

namespace orbeta {

class EditHistory {
 public:
  // `depth`: the actions kept for undo; the oldest go first.
  explicit EditHistory(GridTable& table, std::size_t depth = 100);

  GridTable& Table() { return table_; }

  // Groups the changes made while it lives into one action; nested groups join the outer one.
  // An action without a change leaves no trace.
  class Action {
   public:
    explicit Action(EditHistory& history);
    ~Action();
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

   private:
    EditHistory& history_;
  };

  // The table's own changes, recorded. Outside an Action each is an action of its own.
  void SetCell(int col, int row, std::string_view text);
  void SetPicture(int col, int row, std::optional<GridPicture> picture);
  void InsertRow(int row);
  void DeleteRow(int row);
  // As GridTable::PermuteRows; an order that moves nothing records nothing.
  void PermuteRows(int first, const std::vector<int>& order);
  // A cell that was changed already, by an in-place edit: recorded as if changed here.
  void CellWasSet(int col, int row, std::string before);

  bool CanUndo() const;
  bool CanRedo() const;
  // False when there is nothing to take back or to do again (also after the table changed
  // behind the history's back, which drops it).
  bool Undo();
  bool Redo();
  // Forgets every action (a new list, say).
  void Clear();
  // The table changed elsewhere without moving rows (titles, type texts rewritten): the
  // history goes on over it.
  void Adopt();

 private:
  struct RowContents {
    std::vector<std::string> texts;
    std::vector<std::optional<GridPicture>> pictures;
  };
  struct CellStep {
    int col, row;
    std::string before, after;
  };
  struct PictureStep {
    int col, row;
    std::optional<GridPicture> before, after;
  };
  struct InsertStep {
    int row;
  };
  struct DeleteStep {
    int row;
    RowContents contents;
  };
  struct PermuteStep {
    int first;
    std::vector<int> order;
  };
  using Step = std::variant<CellStep, PictureStep, InsertStep, DeleteStep, PermuteStep>;
  using Steps = std::vector<Step>;

  void Record(Step step);
  void Begin();
  void End();
  void DropIfChangedElsewhere();
  void Forward(const Step& step);
  void Backward(const Step& step);
  RowContents ContentsOf(int row) const;
  void PutContents(int row, const RowContents& contents);

  GridTable& table_;
  std::size_t depth_;
  std::vector<Steps> undo_;
  std::vector<Steps> redo_;
  Steps open_;
  int openDepth_ = 0;
  std::uint64_t revision_;
};

}  // namespace orbeta
