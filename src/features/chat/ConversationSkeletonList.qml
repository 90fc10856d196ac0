import QtQuick
import Halvory

// Placeholder rows while a conversation's first page loads.
Item {
    id: skeleton
    objectName: "conversationSkeletonList"
    // Channel rows: single order, own side on every fifth row; direct rows:
    // middle order, own side on even rows.
    property bool channelStyle: false
}
