// Placeholders for the screens still to be built (daily bonus, boat, settings, rate prompt,
// adverts). Each is replaced by its real file as that screen is built.

namespace aha {
}  // namespace aha
