#pragma once

#include "platform/gfx/Rect.h"
#include "platform/ui/ContentMode.h"
#include "platform/ui/LayerState.h"

namespace ui {

class View;

// Maps a layer's bounds coordinates into its superview's (before the
// superview's sublayer transform): the anchor point goes to the position,
// turned by the transform.
Transform3D layerToSuperview(const LayerState& state);

// `rect` (layer coordinates) as the box it covers in the superview, projected
// through perspective; points behind the eye make it unbounded (a huge box).
gfx::Rect layerRectInSuperview(const LayerState& state, const gfx::Rect& rect);

// Where the view (in `state`) may paint, in its own coordinates: its bounds,
// shadow, overflowing contents and, unless it clips, its subviews.
gfx::Rect layerExtent(const View& view, const LayerState& state);
// The part of that extent the layer paints itself, without its subviews.
gfx::Rect ownLayerExtent(const View& view, const LayerState& state);

// Where an image of `imageSize` points goes in `bounds` for a content mode.
gfx::Rect contentModeRect(ContentMode mode, gfx::Size imageSize, const gfx::Rect& bounds);

} // namespace ui
