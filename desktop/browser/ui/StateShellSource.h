#pragma once
// The state pages' shell questions (IStateShellSource) answered by the
// program's shell-namespace engine. Null takes the answer back (before the
// engine goes).

class CShellBrowserEngine;

void InstallStateShellSource(CShellBrowserEngine *engine);
