#pragma once

// What the payment managers tell the recharge screen, posted on the main thread.

#include <string_view>

// Object: an array of products (store products or coin packages).
inline constexpr std::string_view kProductsLoadedNotification = "ProductsLoaded";
// Object: the text to show.
inline constexpr std::string_view kProductsLoadFailedNotification = "ProductsLoadFailed";
// Object: the product identifier, or the inquiry's message.
inline constexpr std::string_view kProductPurchasedNotification = "ProductPurchased";
// Object: the text to show, or none when nothing is to be shown.
inline constexpr std::string_view kProductPurchaseFailedNotification = "ProductPurchaseFailed";
// A paid purchase or order the server has not confirmed yet: its record is
// kept and tried again; no object.
inline constexpr std::string_view kProductPurchasePendingNotification = "ProductPurchasePending";
