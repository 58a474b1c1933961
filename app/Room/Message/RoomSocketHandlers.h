#pragma once

// What the room layer gives the socket center, installed once at start-up
// (and again harmlessly by whatever connects a room first): the chat gate
// lookup through the room API, and the parsers that turn the user list, the
// guardian list and the gift drop into room models. Main thread.
void installRoomSocketHandlers();
