// Puts a skin image on each state of an image button.
#pragma once

#include "skin/SkinImages.h"

class wxBitmapButton;

// The button shows normal (also when focused), pressed while pressed, hover under the mouse (normal
// when absent) and disabled when disabled (pressed when absent), on the panel colour. Nothing
// happens without a button, a normal or a pressed image.
void SetButtonImages(wxBitmapButton* button, const SkinImage* normal, const SkinImage* pressed,
                     const SkinImage* hover = nullptr, const SkinImage* disabled = nullptr);
