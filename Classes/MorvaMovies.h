#pragma once
// The shell's side of full-screen movies: the movie's controller answers rotation as the shell's own
// view controllers do and tells the game view about rotations, movies are presented from the
// application delegate's root controller, and resigning active stops the movie. Main thread only.

struct ViewControllerClassRecord;

// Fills the stop-movie hook of the shell and the movies' shell services.
void InstallMorvaMovieHooks();
// The class record the movie's controller answers orientation and status-bar questions through.
ViewControllerClassRecord& MorvaVideoViewControllerClass();
