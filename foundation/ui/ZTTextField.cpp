/*
 * Asks the block, when one is set, instead of the base text field.
 */
#include "foundation/ui/ZTTextField.h"

bool ZTTextField::canPerformAction(ui::EditAction action) const {
    if (m_canPerformAction)
        return m_canPerformAction(*this, action);
    return TextField::canPerformAction(action);
}
