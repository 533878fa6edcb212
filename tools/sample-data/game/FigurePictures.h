#pragma once
// Pictures rendered from the figures: a character's thumbnail and standing pictures are its own model drawn by a
// small software rasteriser (z-buffered, 4 x 4 samples a pixel, the model's texture with the shades its facings
// already carry, a dark line round its outline), so every picture of a character shows the face and colours its
// battle figure wears.
//
// A picture's shape {"shape": "figure", "model": "ch10001_base_00_mdl", "framing": "head", "position": [0, 0],
// "size": [64, 64]} draws one: "head" frames the head and shoulders (the thumbnails), "full" the whole figure from
// its feet to the top of its head (the standing pictures). The figure stands at rest, turned a little to its right
// so its face and its sword both show, seen level from the front without perspective. "expression" (smile, angry,
// surprised, sad) redraws its eyes, brows and mouth, and "window": [width, height, left, top, partWidth,
// partHeight] draws only that part of a picture of width x height framed so (FigureWindow): a theater face is the
// part of the standing picture its face widget covers, in that expression. "variation" (an enemy's variation by its
// picture name, "EnemyZK0001BodyB") draws the figure in that variation's colours, as the enemy rows naming it show it.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tools/sample-data/game/ImagePacking.h"
#include "tools/sample-data/game/SampleFigures.h"

namespace SampleData {

enum class FigureFraming { kHead, kFull };

// Where the figure's head landed in a rendered picture, in pixels from the top left.
struct FigureHeadBox {
    float left = 0, top = 0, right = 0, bottom = 0;
};

// A part of a larger picture: the figure framed as in a picture of width x height, of which the rectangle at (left,
// top) of partWidth x partHeight fills the rendering (a face drawn over that part of a standing picture).
struct FigureWindow {
    int width = 0, height = 0;
    float left = 0, top = 0, partWidth = 0, partHeight = 0;
};

// The figure alone at width x height (transparent round it); `head` gets its head's box. With a window, only that
// part of a larger picture; with a texture, the figure wears it in place of its own (an expression's face).
void RenderFigure(const SampleFigure& figure, FigureFraming framing, int width, int height, PackedImage& out,
                  FigureHeadBox* head = nullptr, const FigureWindow* window = nullptr,
                  const PackedImage* texture = nullptr);

// Draws the "figure" shapes of pictures from these figures (kept by reference; they outlive the drawing).
class FigurePainter final : public PictureFigures {
  public:
    explicit FigurePainter(const std::vector<SampleFigure>& figures);
    bool Draw(const Description& d, const rapidjson::Value& shape, int width, int height, PackedImage& out,
              std::string& error) const override;

  private:
    std::map<std::string, const SampleFigure*> byModel_;
    // Renderings made so far by what they show, shared by the threads drawing pictures.
    mutable std::mutex renderedMutex_;
    mutable std::map<std::string, PackedImage> rendered_;
};

}  // namespace SampleData
