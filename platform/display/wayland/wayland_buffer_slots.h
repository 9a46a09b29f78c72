// Which of a surface's buffers a frame is drawn into, and what each must be
// told. A frame is drawn straight into a buffer the compositor gave back:
// the one that shows the last frame when it is free (a compositor that
// copies what it is given releases a buffer at once, so one buffer serves
// and nothing is copied), else another one, first brought up to date from
// the last frame's buffer where it is stale. Each buffer keeps which cells
// of the frame (16 x 8 pixels) and which lone pixels changed since it was
// last drawn; the compositor is told only what the frame itself changed,
// in as few rectangles as the cells allow (the runs of a row of cells, and
// runs alike in the rows below as one), since it works a rectangle at a
// time. An area the frame drew counts as changed only where it differs from
// the last frame, when that is in another buffer to compare with: a
// compositor composes every pixel it is told of, in software several times
// over, and a melt over a plain colour redraws its pixels as they were.
// Where the comparing finds too little the same to pay for its reading
// (Lumiweave's recoloured cells nearly all differ), it stops for a while.
// The pixels are not allocated here, so the record is tested alone.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/rect.h"

namespace w16::wayland {

class BufferSlots {
 public:
  // No buffers yet; frames of width x height pixels.
  void Reset(int width, int height);
  // A buffer of width x height pixels (width a row), stale everywhere; its index.
  int Add(uint32_t* pixels);
  int size() const { return static_cast<int>(slots_.size()); }
  // The compositor holds the buffer (from Finish) or gave it back.
  void SetBusy(int slot, bool busy) { slots_[static_cast<size_t>(slot)]->busy = busy; }
  bool busy(int slot) const { return slots_[static_cast<size_t>(slot)]->busy; }

  // The buffer the next frame is drawn into, holding the last frame; -1
  // when the compositor holds every one.
  int Begin();
  uint32_t* pixels(int slot) const { return slots_[static_cast<size_t>(slot)]->pixels; }
  // What the frame drew in the buffer Begin gave: an area, perhaps much of
  // it as it was; an area known to have changed; a lone pixel (told to the
  // compositor within the box of the lone pixels of its 64 x 64 region).
  void Drawn(const DirtyRect& rect);
  void Changed(const DirtyRect& rect);
  void ChangedPixel(int x, int y);
  // Ends the frame. With something drawn the buffer goes to the compositor
  // (busy), *damage says what changed since the last one it got, and true;
  // with nothing drawn the buffer stays free and false.
  bool Finish(std::vector<DirtyRect>* damage);

 private:
  // What changed since some moment: cells, and lone pixels y << 16 | x.
  struct Changes {
    std::vector<uint8_t> stale;
    std::vector<uint32_t> lone;
    bool anyCells = false;
  };
  struct Slot {
    uint32_t* pixels = nullptr;
    bool busy = false;
    Changes changes;  // since the buffer was last drawn
  };
  // Past this many lone pixels a record takes their cells instead.
  static constexpr size_t kMaxPixels = 65536;
  static constexpr int kRegionShift = 6;
  static constexpr int kCellWidth = 16, kCellHeight = 8;
  void MarkCells(Changes& c, int x0, int y0, int x1, int y1) const;
  void MarkPixel(Changes& c, int x, int y) const;
  void Mark(const DirtyRect& rect, bool compare);
  // Cells x0..x1, y0..y1 changed: stale in the other buffers, damaged.
  void MarkEverywhere(int x0, int y0, int x1, int y1);
  // Whether r differs between the buffer drawn and the last frame's.
  bool Differs(const DirtyRect& r) const;
  // Whether to compare the next frame's areas, from what this frame's
  // comparing found: it pays while at least one cell in kPaysOneIn was the
  // same; else it stops for kPauseFrames frames.
  void Weigh();
  static constexpr int64_t kPaysOneIn = 4;
  static constexpr int kPauseFrames = 32;
  bool comparing_ = true;
  int pause_ = 0;
  int64_t compared_ = 0, same_ = 0;  // cells this frame
  // Copies into `to` from the last frame's buffer what changed since `to` was drawn.
  void BringUpToDate(Slot& to);
  // Each row's runs of stale cells, cleared, as rectangles in *runs;
  // merging: a run alike in the row above grows that rectangle instead.
  void TakeRuns(Changes& c, std::vector<DirtyRect>* runs, bool merging);
  void AddPixelDamage(const Changes& c, std::vector<DirtyRect>* damage);

  std::vector<std::unique_ptr<Slot>> slots_;
  int drawing_ = -1;                    // the buffer Begin gave
  int latest_ = -1;                     // the buffer holding the last frame
  Changes frame_;                       // what the frame being drawn changed
  std::vector<DirtyRect> copy_;         // working memory: the runs a buffer takes
  std::vector<DirtyRect> regionBoxes_;  // working memory, a box a region
  std::vector<size_t> above_, row_;     // working memory: rectangles ending at a row
  int width_ = 0, height_ = 0;
  int cellsX_ = 0, cellsY_ = 0;
};

}  // namespace w16::wayland
