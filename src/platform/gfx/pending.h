// Drawing that waits until the frame is needed: kept by frame.cpp, whose TheFrame
// draws it, and filled and drawn by picture.cpp.
//
// Cls only notes that the frame is to be black. Pictures drawn as stored with alpha
// blending (nearly every draw of a frame) join a batch; a picture that covers the whole
// frame with opaque pixels (the background of every screen) starts the batch anew as
// its first entry, since nothing drawn or waiting before it would show. When the frame
// is needed (TheFrame, for text, another kind of draw or showing it) the clear is done
// and the batch is drawn, row by row, leaving out every pixel that an opaque pixel of a
// later picture of the batch covers. The pixels come out as drawing one by one.
#pragma once

#include <memory>
#include <vector>

#include "platform/gfx/gfx.h"

namespace gfx {

// A picture in the batch; x0..x1 and y0..y1 are the part of it inside the frame, in
// picture coordinates. The picture is kept until it is drawn, even when the program
// lets go of it meanwhile.
struct WaitingPicture {
  std::shared_ptr<const plat::TImage> image;
  int left, top;  // the frame position of the picture's pixel (0, 0)
  int x0, x1, y0, y1;
};

// coversFrame: the picture covers the frame with opaque pixels; it starts a new batch.
void AddToBatch(WaitingPicture picture, bool coversFrame);
// The caller is about to write every pixel of the frame: nothing that waits will show.
void DropPending();
// The frame's size; unlike TheFrame, draws nothing that waits.
int FrameWidth();
int FrameHeight();

// Draws the batch onto f (picture.cpp).
void DrawBatch(Frame& f, const std::vector<WaitingPicture>& batch);

}  // namespace gfx
