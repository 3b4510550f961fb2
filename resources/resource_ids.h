/* The resources' ids (resources/korvanix.rc), for every host that shows
   them: the Windows program loads them, the others decode the same
   pictures (hosts/pictures). Plain defines, so that the resource compiler
   reads them too. */
#pragma once

#define APP_ICON 10               /* the emblem as the program's icon */
#define BOSS_ICON 20              /* the question mark of boss mode */
#define FIRST_TILE_RESOURCE 50    /* the status tiles, by their codes 50..69 */
#define TILE_COUNT 20
#define EMBLEM_BITMAP 80          /* the caption's emblem */
#define BUTTONS_MAXIMIZED_BITMAP 90  /* the caption's buttons of a maximised window */
#define BUTTONS_NORMAL_BITMAP 91     /* and of a normal one */
#define ABOUT_DIALOG 500
