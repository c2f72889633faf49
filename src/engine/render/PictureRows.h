#pragma once
#include <cstdint>
#include <functional>

namespace engine {

class Texture;

/// Takes one row of a picture: its index from the top and its RGBA pixels, the picture's width of them. False stops
/// the rows there.
using RowSink = std::function<bool(int y, const uint8_t* rgba)>;
/// Gives a picture's rows to a sink from the top, one at a time, until the sink stops them or they end; false when
/// they could not all be made. A packed page decoded row by row lets the renderer copy the parts of it that a frame
/// draws without holding the whole picture in memory on the way.
using RowSource = std::function<bool(const RowSink&)>;

/// Gives a deferred texture a way to make its rows one at a time, beside the way to make all its pixels. New pixels
/// given to the texture, or its end, forget it.
void setRowSource(const Texture& texture, RowSource source);
/// How the rows of a texture can be made while its pixels are not in memory; null when they cannot.
const RowSource* rowSourceOf(const Texture& texture);

}  // namespace engine
