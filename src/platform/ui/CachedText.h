#pragma once
// A label's text made from a value every frame: formatted again only when
// the value changed, and written to the label only when it differs, so a
// settled frame neither formats nor allocates. The label always ends up
// showing the format of the current value.
#include "platform/SameText.h"
#include "platform/ui/TextLabel.h"

#include <string>
#include <utility>

namespace roadside {

template <class Value> class CachedText {
  public:
    template <class Format> void show(TextLabel& label, const Value& value, Format&& format) {
        if (!made_ || !(value == value_)) {
            text_ = std::forward<Format>(format)(value);
            value_ = value;
            made_ = true;
        }
        if (!sameText(label.text, text_)) label.text = text_;
    }

  private:
    Value value_{};
    std::string text_;
    bool made_ = false;
};

} // namespace roadside
