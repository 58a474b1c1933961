#pragma once

// Installs every navigation controller's portrait-only answers and every
// button's enlarged touch area, and joins features whose folders cannot see
// each other: the web screen's room links go to the router and its share
// button opens the share panel, the rating prompt's "我要反馈" makes the
// feedback screen, and the broadcast's unsteady-network banner and the photo
// picker's messages are the in-app notification bar and its preview the image
// preview; the app shell's login
// root is the login screen, its start-up checks the gift catalogue and the
// level badges, the share manager sees every opened link first, a reply
// with an invalid token signs the user out through the login manager, and the
// per-user stores open at launch for the signed-in user. Called
// once at start-up, on the main thread.
void installAppHooks();
