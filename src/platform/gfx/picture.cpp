// Pictures: loaded once into rows of runs, drawn by copying or blending those runs.
//
// Each row of a picture is kept as runs of opaque pixels and runs of translucent
// pixels; fully transparent pixels belong to no run and cost nothing. An opaque run
// drawn in white at full alpha is a plain memory copy.
//
// Pictures drawn as stored with alpha blending wait in a batch (pending.h), drawn here
// row by row: a pixel that an opaque pixel of a later picture of the batch covers is
// left out, since that later pixel replaces it whatever lay below. The strip of
// overlapping small cards is mostly such pixels.
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/gfx/compose.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/pending.h"

namespace {

struct Run {
  int32_t start;
  int32_t end;  // one past the last pixel
  bool opaque;
};

}  // namespace

struct plat::TImage : std::enable_shared_from_this<plat::TImage> {
  std::u16string path;
  int width = 0;
  int height = 0;
  float handleX = 0.0f;
  float handleY = 0.0f;
  gfx::Pixels pixels;             // straight 0xAARRGGBB
  std::vector<Run> runs;
  std::vector<uint32_t> rowRuns;  // runs of row y: rowRuns[y] .. rowRuns[y + 1]
  bool opaque = false;            // every pixel fully opaque
};

namespace {

std::size_t ReadStream(void* context, uint8_t* buffer, std::size_t size) {
  return static_cast<plat::TStream*>(context)->Read(buffer, size);
}

// The mask rule: a picture without transparency of its own loses exactly the pixels
// of the mask colour, every other pixel is opaque.
void ApplyMask(gfx::Picture& p, const gfx::DrawState& s) {
  if (p.ownAlpha) return;
  const uint32_t mask = (uint32_t{s.maskR} << 16) | (uint32_t{s.maskG} << 8) | s.maskB;
  for (uint32_t& px : p.pixels) px = ((px & 0xFFFFFF) == mask) ? 0u : (px | 0xFF000000u);
}

void BuildRuns(plat::TImage& img) {
  img.rowRuns.assign(static_cast<std::size_t>(img.height) + 1, 0);
  for (int y = 0; y < img.height; ++y) {
    img.rowRuns[y] = static_cast<uint32_t>(img.runs.size());
    const uint32_t* row = img.pixels.data() + static_cast<std::size_t>(y) * img.width;
    int x = 0;
    while (x < img.width) {
      const uint32_t a = row[x] >> 24;
      if (a == 0) {
        ++x;
        continue;
      }
      const bool opaque = (a == 255);
      const int start = x;
      while (x < img.width) {
        const uint32_t b = row[x] >> 24;
        if (b == 0 || (b == 255) != opaque) break;
        ++x;
      }
      img.runs.push_back({start, x, opaque});
    }
  }
  img.rowRuns[img.height] = static_cast<uint32_t>(img.runs.size());
  img.opaque = img.runs.size() == static_cast<std::size_t>(img.height);
  for (const Run& run : img.runs) img.opaque = img.opaque && run.opaque && run.start == 0 && run.end == img.width;
}

// True when drawing the picture at (left, top) writes every pixel of the frame with
// an opaque result, so what the frame held before does not matter.
bool CoversFrame(const plat::TImage& img, int left, int top, int frameWidth, int frameHeight,
                 const gfx::DrawState& st) {
  const bool opaqueResult = st.blend == plat::Blend::Mask ? st.alpha255 >= 128 : st.alpha255 == 255;
  return img.opaque && opaqueResult && left <= 0 && top <= 0 && left + img.width >= frameWidth &&
         top + img.height >= frameHeight;
}

// One clipped run onto the frame row. s and d point at the run's first pixel.
void DrawRun(uint32_t* d, const uint32_t* s, int n, bool opaque, const gfx::DrawState& st) {
  const uint32_t A = static_cast<uint32_t>(st.alpha255);
  const bool white = st.r == 255 && st.g == 255 && st.b == 255;
  const uint32_t tint = st.Tint();
  const bool mask = st.blend == plat::Blend::Mask;

  if (opaque) {
    if (mask ? A >= 128 : A == 255) {
      if (white) {
        std::memcpy(d, s, static_cast<std::size_t>(n) * 4);
      } else {
        for (int i = 0; i < n; ++i) d[i] = 0xFF000000u | gfx::TintRgb(s[i], tint);
      }
    } else if (!mask && A > 0) {
      for (int i = 0; i < n; ++i) d[i] = gfx::BlendOver(d[i], white ? s[i] : gfx::TintRgb(s[i], tint), A);
    }
    return;
  }
  for (int i = 0; i < n; ++i) {
    const uint32_t a = (A == 255) ? (s[i] >> 24) : gfx::Div255((s[i] >> 24) * A);
    const uint32_t c = white ? (s[i] & 0xFFFFFF) : gfx::TintRgb(s[i], tint);
    if (mask) {
      if (a >= 128) d[i] = 0xFF000000u | c;
    } else if (a > 0) {
      d[i] = gfx::BlendOver(d[i], c, a);
    }
  }
}

// A part of one run that stays visible, in frame columns.
struct Span {
  int from, to;
  const uint32_t* src;  // the picture pixel for column from
  bool opaque;
};

// Sorted, disjoint column spans of a frame row that opaque pixels of later pictures cover.
struct Covered {
  std::vector<int> from, to;

  void Clear() {
    from.clear();
    to.clear();
  }
  // The parts of [a, b) outside every span, handed to emit(from, to).
  template <class F>
  void Outside(int a, int b, F&& emit) const {
    const std::size_t n = from.size();
    std::size_t j = 0;
    while (j < n && to[j] <= a) ++j;
    int x = a;
    for (; j < n && from[j] < b; ++j) {
      if (from[j] > x) emit(x, from[j]);
      x = std::max(x, to[j]);
      if (x >= b) return;
    }
    if (x < b) emit(x, b);
  }
  void Add(int a, int b) {
    const std::size_t n = from.size();
    if (n == 0 || to[n - 1] < a) {
      // Right of every span (the runs of one picture come left to right).
      from.push_back(a);
      to.push_back(b);
      return;
    }
    std::size_t j = 0;
    while (j < n && to[j] < a) ++j;
    std::size_t k = j;
    while (k < n && from[k] <= b) {
      a = std::min(a, from[k]);
      b = std::max(b, to[k]);
      ++k;
    }
    if (k == j) {
      from.insert(from.begin() + static_cast<std::ptrdiff_t>(j), a);
      to.insert(to.begin() + static_cast<std::ptrdiff_t>(j), b);
      return;
    }
    from[j] = a;
    to[j] = b;
    from.erase(from.begin() + static_cast<std::ptrdiff_t>(j + 1), from.begin() + static_cast<std::ptrdiff_t>(k));
    to.erase(to.begin() + static_cast<std::ptrdiff_t>(j + 1), to.begin() + static_cast<std::ptrdiff_t>(k));
  }
};

// Storage the batch keeps from frame to frame, so that drawing it allocates nothing.
struct BatchScratch {
  std::vector<int> edges;   // the top and bottom edges of the pictures, sorted
  std::vector<int> active;  // the pictures that cross the rows between two edges
  Covered covered;          // of the row in hand
  std::vector<Span> spans;  // of the row in hand, from the last picture to the first
};
BatchScratch scratch;

inline void DrawSpan(uint32_t* row, const Span& s) {
  if (s.opaque) {
    std::memcpy(row + s.from, s.src, static_cast<std::size_t>(s.to - s.from) * 4);
  } else {
    gfx::BlendSpan(row + s.from, s.src, s.to - s.from);
  }
}

// visit(from, to, src, opaque) for each run of picture w on frame row y, clipped to the
// frame, in frame columns; src is the picture pixel for frame column 0.
template <class F>
void ForEachRun(const gfx::WaitingPicture& w, int y, F&& visit) {
  const plat::TImage& img = *w.image;
  const int py = y - w.top;
  const uint32_t* src = img.pixels.data() + static_cast<std::size_t>(py) * img.width - w.left;
  for (uint32_t k = img.rowRuns[py]; k < img.rowRuns[py + 1]; ++k) {
    const Run& run = img.runs[k];
    const int a = std::max(run.start, w.x0) + w.left;
    const int b = std::min(run.end, w.x1) + w.left;
    if (a < b) visit(a, b, src, run.opaque);
  }
}

// Frame row y of the batch: the pictures whose rows cross it (active, in drawing order)
// are looked at from the last to the first to find what stays visible, then drawn in
// their order. The last shows whole, and the first goes onto the row as soon as its
// visible parts are known, since everything else is drawn over it; only the visible
// parts of those between are kept until then. Most rows hold the background and one
// picture, and keep nothing.
void DrawBatchRow(gfx::Frame& f, int y, const std::vector<gfx::WaitingPicture>& batch, const std::vector<int>& active) {
  uint32_t* row = f.pixels.data() + static_cast<std::size_t>(y) * f.width;
  const auto picture = [&](std::size_t i) -> const gfx::WaitingPicture& {
    return batch[static_cast<std::size_t>(active[i])];
  };
  const auto draw = [row](int from, int to, const uint32_t* src, bool opaque) {
    DrawSpan(row, {from, to, src + from, opaque});
  };
  const std::size_t last = active.size() - 1;
  if (last > 0) {
    Covered& covered = scratch.covered;
    std::vector<Span>& spans = scratch.spans;
    covered.Clear();
    spans.clear();
    ForEachRun(picture(last), y, [&](int a, int b, const uint32_t*, bool opaque) {
      if (opaque) covered.Add(a, b);
    });
    for (std::size_t i = last - 1; i > 0; --i) {
      ForEachRun(picture(i), y, [&](int a, int b, const uint32_t* src, bool opaque) {
        covered.Outside(a, b, [&](int from, int to) { spans.push_back({from, to, src + from, opaque}); });
        if (opaque) covered.Add(a, b);
      });
    }
    ForEachRun(picture(0), y, [&](int a, int b, const uint32_t* src, bool opaque) {
      covered.Outside(a, b, [&](int from, int to) { draw(from, to, src, opaque); });
    });
    for (std::size_t i = spans.size(); i-- > 0;) DrawSpan(row, spans[i]);
  }
  ForEachRun(picture(last), y, draw);
}

}  // namespace

namespace gfx {

void DrawBatch(Frame& f, const std::vector<WaitingPicture>& batch) {
  // Between two consecutive top or bottom edges the same pictures cross every row.
  std::vector<int>& edges = scratch.edges;
  std::vector<int>& active = scratch.active;
  edges.clear();
  for (const WaitingPicture& w : batch) {
    edges.push_back(w.top + w.y0);
    edges.push_back(w.top + w.y1);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
    active.clear();
    for (std::size_t i = 0; i < batch.size(); ++i) {
      if (batch[i].top + batch[i].y0 <= edges[e] && edges[e] < batch[i].top + batch[i].y1) {
        active.push_back(static_cast<int>(i));
      }
    }
    if (active.empty()) continue;
    for (int y = edges[e]; y < edges[e + 1]; ++y) DrawBatchRow(f, y, batch, active);
  }
}

}  // namespace gfx

namespace plat {

ImagePtr LoadImage(std::u16string_view path) {
  StreamPtr stream = ReadFile(path);
  if (!stream) return nullptr;
  gfx::Picture picture;
  const bool ok = gfx::DecodePng(ReadStream, stream.get(), picture, path.substr(0, 8) == u"incbin::");
  stream->Close();
  if (!ok) return nullptr;

  const gfx::DrawState& s = gfx::State();
  ApplyMask(picture, s);
  auto img = std::make_shared<TImage>();
  img->path = std::u16string(path);
  img->width = picture.width;
  img->height = picture.height;
  if (s.midHandle) {
    img->handleX = picture.width / 2.0f;
    img->handleY = picture.height / 2.0f;
  }
  img->pixels = std::move(picture.pixels);
  BuildRuns(*img);
  return img;
}

int ImageWidth(const TImage& image) { return image.width; }
int ImageHeight(const TImage& image) { return image.height; }

void DrawImage(const TImage& image, float x, float y) {
  const int left = gfx::PixelPos(x - image.handleX);
  const int top = gfx::PixelPos(y - image.handleY);
  gfx::LogImage(image.path, left, top);

  const gfx::DrawState& st = gfx::State();
  const int width = gfx::FrameWidth();
  const int height = gfx::FrameHeight();
  const int x0 = std::max(0, -left);
  const int x1 = std::min(image.width, width - left);
  const int y0 = std::max(0, -top);
  const int y1 = std::min(image.height, height - top);
  if (x0 >= x1 || y0 >= y1) return;
  const bool covers = CoversFrame(image, left, top, width, height, st);
  // Drawn as stored with alpha blending, or opaque over the whole frame with either
  // blending (the same pixels): the picture joins the batch.
  if (st.Plain() && (st.blend == plat::Blend::Alpha || covers)) {
    if (std::shared_ptr<const TImage> keep = image.weak_from_this().lock()) {
      gfx::AddToBatch({std::move(keep), left, top, x0, x1, y0, y1}, covers);
      return;
    }
  }
  if (st.alpha255 == 0) return;

  if (covers) gfx::DropPending();
  gfx::Frame& f = gfx::TheFrame();
  for (int y = y0; y < y1; ++y) {
    const uint32_t* src = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
    uint32_t* row = f.pixels.data() + static_cast<std::size_t>(top + y) * f.width;
    for (uint32_t k = image.rowRuns[y]; k < image.rowRuns[y + 1]; ++k) {
      const Run& run = image.runs[k];
      const int a = std::max(run.start, x0);
      const int b = std::min(run.end, x1);
      if (a < b) DrawRun(row + (left + a), src + a, b - a, run.opaque, st);
    }
  }
}

}  // namespace plat
