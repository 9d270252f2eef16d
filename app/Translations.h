#pragma once
// The window's translations: the program's catalogue and the toolkit's own through wxTranslations,
// in the user's language, and the engine's texts through gettext.
void LoadTranslations();
