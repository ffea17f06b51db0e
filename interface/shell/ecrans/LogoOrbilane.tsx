// The product's mark: a planet and the small moon that circles it.

export function LogoOrbilane({ taille = 72, anime = false }: { taille?: number; anime?: boolean }) {
  const orbite = "M 8 40 a 32 13 0 1 0 64 0 a 32 13 0 1 0 -64 0";
  return (
    <svg className="logo" width={taille} height={taille} viewBox="0 0 80 80" aria-hidden="true">
      <g transform="rotate(-18 40 40)">
        <path className="orbite" d={orbite} />
        <circle className="planete" cx="40" cy="40" r="15" />
        <circle className="lune" r="4.5" cx={anime ? 0 : 72} cy={anime ? 0 : 40}>
          {anime ? <animateMotion dur="7s" repeatCount="indefinite" path={orbite} /> : null}
        </circle>
      </g>
    </svg>
  );
}
