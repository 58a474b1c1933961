#pragma once

// The comments under a post, shared by the post kinds' parses.

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Object.h"

class QVFGCommentItem;
class QVFGFeedItem;

// The comments of "cs" (each given `post` as its post), cut to the first
// `limit` when one is given; the first is marked isFirst and the last isLast.
// Empty when "cs" is no array.
std::vector<std::shared_ptr<QVFGCommentItem>> QVFGFeedCommentsFromValue(const base::ObjectPtr& value,
                                                                        const std::shared_ptr<QVFGFeedItem>& post,
                                                                        std::optional<std::size_t> limit);
