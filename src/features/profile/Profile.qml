import QtQuick
import Halvory

// The page of the shell's profile branch ("/profile").
ProfileView {}
