// ESLint for the page's scripts, its browser tests and benchmarks, and the
// web backend's half in the program (an Emscripten library). Paths are from
// the repository's root: scripts/check-web.sh runs it there with -c. Layout
// is Prettier's (.prettierrc.json), not ESLint's.
import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['**/node_modules/', 'build*/'] },
  js.configs.recommended,
  {
    rules: {
      'no-unused-vars': ['error', { argsIgnorePattern: '^_', caughtErrors: 'none' }],
    },
  },
  {
    files: ['web/js/**/*.js'],
    languageOptions: { globals: globals.browser },
  },
  {
    // Node runs these; the functions they hand the page run in the browser.
    files: ['web/tests/**/*.mjs', 'web/bench/**/*.mjs', 'web/eslint.config.js'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
  {
    // Emscripten's --js-library: a script of its own, with the names the
    // compiled program's runtime gives it.
    files: ['platform/display/web/web_library.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        ...globals.browser,
        mergeInto: 'readonly',
        LibraryManager: 'readonly',
        Asyncify: 'readonly',
        Module: 'readonly',
        HEAPU8: 'readonly',
        HEAP32: 'readonly',
        HEAPU32: 'readonly',
        stringToUTF8: 'readonly',
        UTF8ToString: 'readonly',
      },
    },
  },
];
