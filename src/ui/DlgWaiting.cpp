#include "ui/DlgWaiting.h"

namespace bg {

BG_REGISTER_DIALOG(DlgWaiting, DlgBase)

}  // namespace bg
