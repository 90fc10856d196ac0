import QtQuick
import QtQuick.Controls
import Halvory

// A menu entry that is never checkable and opens no submenu. The style's
// check mark and submenu arrow would never show, yet building them loads
// their pictures from files, and the stock image loader lists every format
// it can read first, which loads all the image-format plugins.
MenuItem {
    indicator: null
    arrow: null
}
