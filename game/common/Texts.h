#pragma once
// Texts: the words the game draws, in the language of the run.
//
// Every text a scene shows goes through tr(), which answers the running engine's translation of the
// English text, or the English text itself (no engine, no catalogue, or a text the catalogue lacks).
// The English texts are the message ids of the catalogues in po/: a new tr("…") in a scene wants a
// translation there.
#include <string>

namespace game {

std::string tr(const std::string& english);

} // namespace game
