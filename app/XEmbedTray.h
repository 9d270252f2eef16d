#pragma once
// Whether the X display has an XEmbed tray (a system tray manager owns its selection); false on
// other displays (Wayland).
bool XEmbedTrayPresent();
