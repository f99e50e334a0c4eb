#pragma once

// QuickCaches: frees what Qt Quick keeps of the images it has shown, for a leak check at exit.
//
// Qt Quick keeps each decoded image in its pixmap cache after the last item showing it has gone,
// and the scene graph keeps a texture of it until the next frame after that. A program that ends
// with such images still cached (the UI tests, the screenshot command) leaves them to exit, which
// drops them without freeing them, and a leak check at exit reports each one. Naming those
// allocation paths in the leak check's suppressions instead would need stacks unwound through
// Qt's own frames, which keep no frame pointer: that unwinding costs far more than the
// allocations themselves, on every malloc and free of the program.
//
// releaseForLeakCheck() empties the pixmap cache and draws one frame of a small window of its
// own, so that the scene graph deletes the textures of the images that left the cache. Call
// it once every window of the program is destroyed, with the application object still alive.
// It does so in the AddressSanitizer build only (its only user is the leak check, and the pixmap
// cache is reached through Qt's private API); elsewhere it does nothing.

namespace QuickCaches {

void releaseForLeakCheck();

} // namespace QuickCaches
