// The gallery's cards, one for each saver in the order the build lists them
// (js/programs.js, written from savers/CMakeLists.txt and each saver's
// folder): the card template filled with the saver's title and summary, and
// the picture chooser for a saver that works on a picture; and the same
// savers as the choices of a list.
import { CARDS } from './programs.js';

export function makeCards(container) {
  const card = document.getElementById('saver-card');
  const picture = document.getElementById('saver-picture');
  return CARDS.map((c) => {
    const element = card.content.firstElementChild.cloneNode(true);
    element.dataset.saver = c.name;
    element.querySelector('h2').textContent = c.title;
    element.querySelector('.preview canvas').setAttribute('aria-label', `${c.title}, running`);
    element.querySelector('.summary').textContent = c.summary;
    if (c.picture) element.appendChild(picture.content.firstElementChild.cloneNode(true));
    container.appendChild(element);
    return element;
  });
}

// Each saver as an option of select, by its title.
export function saverChoices(select) {
  for (const c of CARDS) select.add(new Option(c.title, c.name));
}
